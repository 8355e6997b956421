/*
 * Ties help topics to widgets and builds the rich text their pop-ups show. A widget's context is a
 * dynamic property of the widget itself, so it needs no table and goes when the widget goes. Topic
 * files and live facts are plain text, escaped here before tags are put around them.
 */
#include "context_help.h"

#include "topic_popup.h"

#include <QFile>
#include <QVariant>
#include <QWidget>

namespace huewright {
namespace {

constexpr char kHelpProperty[] = "helpContext";

QString Paragraphs(const QString &text)
{
    // Escaping comes before line breaks become tags, or those tags would be escaped too.
    // "a\nb\n\nc" gives two paragraphs, the first with one break.
    QString html;
    for (const QString &paragraph : text.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts))
        html += QStringLiteral("<p>") + paragraph.trimmed().toHtmlEscaped().replace('\n', QStringLiteral("<br>")) +
                QStringLiteral("</p>");
    return html;
}

}  // namespace

void SetHelpContext(QWidget *control, HelpContext context)
{
    control->setProperty(kHelpProperty, QVariant::fromValue(context));
}

HelpContext HelpContextOf(const QWidget *control)
{
    // The nearest stored context wins, even one with topic 0, which ends the climb.
    for (; control; control = control->parentWidget())
        if (const QVariant context = control->property(kHelpProperty); context.isValid())
            return context.value<HelpContext>();
    return {};
}

QString HelpTopicText(const QString &helpFile, int topic, const QString &liveFacts)
{
    QFile file(QStringLiteral(":/help/%1/%2.txt").arg(helpFile).arg(topic));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return Paragraphs(QStringLiteral("The help file %1 has no topic %2.").arg(helpFile).arg(topic));
    const QString text = QString::fromUtf8(file.readAll());
    // With no line break this is -1: left(-1) then gives the whole text as title.
    const qsizetype titleEnd = text.indexOf('\n');
    const QString title = text.left(titleEnd).trimmed();
    const QString body = titleEnd < 0 ? QString() : text.mid(titleEnd + 1);
    QString html = QStringLiteral("<p><b>") + title.toHtmlEscaped() + QStringLiteral("</b></p>") + Paragraphs(body);
    if (!liveFacts.isEmpty())
        html += QStringLiteral("<p><i>Now:</i><br>") + liveFacts.toHtmlEscaped().replace('\n', QStringLiteral("<br>")) +
                QStringLiteral("</p>");
    return html;
}

void ShowHelpTopic(const QString &topicText, QWidget *control, QPoint where)
{
    // The point (0, 0) is null, so it counts as none given.
    if (where.isNull())
        where = control->mapToGlobal(QPoint(control->width() / 2, control->height()));
    TopicPopup::Show(topicText, control, where);
}

}  // namespace huewright
