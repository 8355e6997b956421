#pragma once

// Context help: the topics of a help file shown as a pop-up beside a control.
//
// Each control that carries help names a topic of the help file tagora95.hlp and,
// where it has them, the live facts that follow the topic's text; the windows' layout
// tables say which. A control without help of its own (an entry field in its frame)
// shows its nearest parent's. The topics ship inside the program, under
// :/help/<help file>/<topic>.txt: a title line, a blank line and paragraphs.
// control_events.h says which keys and clicks ask for help.

#include "colour/body_attribute.h"

#include <QMetaType>
#include <QPoint>
#include <QString>

class QWidget;

namespace huewright {

inline constexpr char kHelpFile[] = "tagora95.hlp";

// Which live facts of the colours chosen now follow a topic's text.
enum class LiveFacts : std::uint8_t { None, OfTheAttribute, OfThePreview };

struct HelpContext {
    int topic = 0;  // 0: no help
    LiveFacts facts = LiveFacts::None;
    BodyAttribute attribute = BodyAttribute::BGCOLOR;  // whose facts, for OfTheAttribute
};

void SetHelpContext(QWidget *control, HelpContext context);
// The help of a control, or of the nearest of its parents that has help; topic 0 for none.
HelpContext HelpContextOf(const QWidget *control);
inline int HelpTopic(const QWidget *control) { return HelpContextOf(control).topic; }

// A topic as rich text, with any live facts after it. A topic the file does not hold
// says so in plain words.
QString HelpTopicText(const QString &helpFile, int topic, const QString &liveFacts = {});

// Shows a topic's text as a pop-up at a global position; below the control when none
// is given.
void ShowHelpTopic(const QString &topicText, QWidget *control, QPoint where = {});

}  // namespace huewright

Q_DECLARE_METATYPE(huewright::HelpContext)
