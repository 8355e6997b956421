#include "frm_main.h"

#include "accessible_roles.h"
#include "accessible_text.h"
#include "appearance.h"
#include "centre_on_screen.h"
#include "channel_field.h"
#include "clipboard_text.h"
#include "context_help.h"
#include "dialog_text.h"
#include "frm_about.h"
#include "names/colour_catalogue.h"
#include "names/colour_facts.h"
#include "own_frame.h"
#include "window_set_up.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

using namespace huewright;
namespace L = huewright::layout;

namespace {

// A field keeps whatever is typed or pasted into it, however long: the core reads text of
// any length, and a line edit cuts it at 32767 characters by default.
constexpr int kNoLengthLimit = std::numeric_limits<int>::max();

// Selects a row and shows its text, whatever was typed into the list before.
void SelectRow(QComboBox *list, int row)
{
    list->setCurrentIndex(row);
    list->setEditText(list->itemText(row));
}

QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

// The right edge of the preview's frame, in twips: where its right-hand line stands.
constexpr int PreviewFrameRight()
{
    int right = 0;
    for (const L::Line &line : L::kLines)
        right = std::max({right, line.x1, line.x2});
    return right;
}

// The top of the preview's frame, in twips: where its top line stands.
constexpr int PreviewFrameTop()
{
    int top = L::kLines.front().y1;
    for (const L::Line &line : L::kLines)
        top = std::min({top, line.y1, line.y2});
    return top;
}

// The four grey lines around the preview, drawn over the preview labels' edges. Its
// box is the frame's, lines included; "widened" moves the right-hand side out by as
// many pixels.
class PreviewLines : public QWidget {
public:
    PreviewLines(QWidget *client, int widened) : QWidget(client), widened_(widened)
    {
        setObjectName("previewFrame");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QRect box;
        for (const L::Line &line : L::kLines)
            box |= QRect(Start(line), End(line)).normalized();
        // A line of even width lies half on either side of its ends' pixels.
        const int half = L::kLinePixels / 2;
        setGeometry(box.adjusted(-half, -half, half - 1, half - 1));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.translate(-pos());
        painter.setPen(QPen(ToQColor(L::kLineColour), L::kLinePixels, Qt::SolidLine, Qt::SquareCap));
        for (const L::Line &line : L::kLines)
            painter.drawLine(Start(line), End(line));
    }

private:
    QPoint At(int x, int y) const
    {
        return {TwipsToPixels(x) + (x == PreviewFrameRight() ? widened_ : 0), TwipsToPixels(y)};
    }
    QPoint Start(const L::Line &line) const { return At(line.x1, line.y1); }
    QPoint End(const L::Line &line) const { return At(line.x2, line.y2); }

    int widened_;
};

// Whether two pieces of a sentence meet without a blank between them.
constexpr bool JoinedWithoutBlank(std::string_view piece, std::string_view next)
{
    return !piece.empty() && !next.empty() && piece.back() != ' ' && next.front() != ' ';
}

QStringListModel *ColourListModel(BodyAttribute attribute, QObject *parent)
{
    QStringList rows;
    rows.reserve(int(ColourCatalogue::kRows));
    for (std::string_view text : ColourCatalogue::ListRows(attribute))
        rows << Latin1(text);
    return new QStringListModel(rows, parent);
}

}  // namespace

frmMain::frmMain(QWidget *parent) : QWidget(parent)
{
    // A screen reader's frame, as the window manager's (before the title names it).
    SetAccessibleRole(this, QAccessible::Window);
    TellActivationOnceAccessible(this);
    SelectAfterTellingFocus(this);
    // The fields and the lists' edit fields read as a screen reader asks for them.
    UseOwnLineEditAccessibility();
    SetUpTopLevel(this, L::kWindow);

    // The menu bar above the client area, which holds every control at its fixed place.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *client = new QWidget(this);
    client->setObjectName("client");
    client->setFixedSize(TwipsToPixels(L::kWindow.clientWidth), TwipsToPixels(L::kWindow.clientHeight));
    layout->addWidget(client);

    BuildMenu(layout);
    BuildFrames(client);
    BuildAttributeRows();
    BuildButtons(client);
    BuildPreview(client);
    FitClientArea(client);
    BuildKeys();
    SetTabOrder();
    DrawOwnFrameWhereNeeded(this);

    colours_.setRefreshListener([this](BodyAttribute attribute) { PaintAttribute(attribute); });
    Load();
}

frmMain::~frmMain() { events_.Shut(); }

// Closing the window ends the program: nothing the user is editing is taken then. The
// program ends here rather than through Qt's quitting on the last window closed, which
// leaves out a window with a transient parent, as the main window has on Windows (the
// hidden owner that keeps it off the task bar). A help pop-up still open goes with it.
void frmMain::closeEvent(QCloseEvent *event)
{
    events_.Shut();
    QWidget::closeEvent(event);
    QCoreApplication::quit();
}

void frmMain::BuildMenu(QLayout *layout)
{
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    mnuAbout_ = menuBar_->addAction(L::kAboutItem.caption);
    mnuAbout_->setObjectName(L::kAboutItem.name);
    // Queued, so that whatever chose the item (a key, a click, a screen reader's action)
    // has its answer before the modal About window takes over.
    connect(mnuAbout_, &QAction::triggered, this, &frmMain::ShowAbout, Qt::QueuedConnection);
    // A menu bar item without a menu only highlights itself on its access key.
    events_.OnAccessKey(menuBar_, mnuAbout_->text(), [this] { mnuAbout_->trigger(); });
    events_.HearAltOnce(this);
}

void frmMain::BuildFrames(QWidget *client)
{
    for (const L::FrameLayout &entry : L::kFrames) {
        auto *box = new QGroupBox(entry.caption, client);
        box->setObjectName(entry.name);
        box->setGeometry(ToPixels({entry.left, 0, entry.width, L::kFrameHeight}));
        if (entry.captionColour)
            SetColour(box, QPalette::WindowText, ToQColor(*entry.captionColour));
        SetHelpContext(box, entry.help);
        events_.OfferHelp(box);
        frames_[std::size_t(entry.frame)] = box;
    }
}

void frmMain::BuildAttributeRows()
{
    for (const L::AttributeRow &row : L::kAttributeRows) {
        AttributeControls &made = attributes_[Index(row.attribute)];
        made.label = CreateAttributeLabel(row);
        made.swatch = CreateSwatch(row);
        for (ColourChannel channel : kColourChannels)
            made.fields[Index(channel)] = CreateChannelField(row, channel);
        made.list = CreateColourList(row);
        made.listField = static_cast<ChannelField *>(made.list->lineEdit());
    }
    FitAttributeColumn();
}

QLabel *frmMain::CreateAttributeLabel(const L::AttributeRow &row)
{
    auto *label = new QLabel(row.caption, frame(L::Frame::Attributes));
    label->setObjectName(row.labelName);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(ToPixels({row.labelLeft, row.top + L::kAttributeLabelDrop,
                                 L::kAttributeLabelRight - row.labelLeft, L::kAttributeLabelHeight}));
    WidenToFit(label);
    SetHelpContext(label, L::AttributeHelp(row));
    events_.OfferHelp(label);
    return label;
}

// Shows the attribute's code as text on white; its colours never change.
QLabel *frmMain::CreateSwatch(const L::AttributeRow &row)
{
    auto *swatch = new QLabel(frame(L::Frame::Attributes));
    swatch->setObjectName(row.swatchName);
    swatch->setGeometry(ToPixels({L::kSwatch.left, row.top, L::kSwatch.width, L::kSwatch.height}));
    swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
    swatch->setLineWidth(1);
    swatch->setAutoFillBackground(true);
    SetColour(swatch, QPalette::Window, Qt::white);
    SetColour(swatch, QPalette::WindowText, palette().color(QPalette::WindowText));
    SetHelpContext(swatch, L::AttributeHelp(row));
    events_.OfferHelp(swatch);
    return swatch;
}

ChannelField *frmMain::CreateChannelField(const L::AttributeRow &row, ColourChannel channel)
{
    QGroupBox *channelFrame = frame(L::ChannelFrame(channel));
    auto *field = new ChannelField(channelFrame);
    field->setObjectName(row.fieldNames[Index(channel)]);
    field->setGeometry(ToPixels({L::kField.left, row.top, L::kField.width, L::kField.height}));
    field->setAlignment(Qt::AlignCenter);
    field->setMaxLength(kNoLengthLimit);
    if (!L::FieldHasWindowBackground(row.attribute, channel))
        SetColour(field, QPalette::Base, Qt::white);
    if (const auto colour = L::FieldTextColour(row.attribute, channel))
        SetColour(field, QPalette::Text, ToQColor(*colour));
    field->setAccessibleName(QString(row.spokenName) + " " + channelFrame->title().toLower());
    events_.OnLeaving(field, [this, attribute = row.attribute, channel] { CommitChannel(attribute, channel); });
    events_.OfferHelp(field);  // its frame's help
    return field;
}

QComboBox *frmMain::CreateColourList(const L::AttributeRow &row)
{
    auto *list = new QComboBox(frame(L::Frame::Names));
    list->setObjectName(row.listName);
    list->setGeometry(ToPixels({L::kList.left, row.top, L::kList.width, L::kList.height}));
    // Editable through its own field, which holds a pasted text of any length as a
    // channel field does; the drop-down list is made when it first opens.
    list->setLineEdit(new ChannelField(list));
    list->lineEdit()->setMaxLength(kNoLengthLimit);
    list->setInsertPolicy(QComboBox::NoInsert);
    // Completing a typed colour name needs its own model over the rows: made when the
    // user first comes to the list, not before the window shows.
    list->setCompleter(nullptr);
    events_.OnFirstFocus(list, [list] {
        auto *completer = new QCompleter(list->model(), list);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setCompletionMode(QCompleter::InlineCompletion);
        list->setCompleter(completer);
    });
    // Announced by its attribute, with the row it shows as its value (Qt's own account
    // of an editable list on Linux gives the row as its name).
    SetAccessibleRole(list, QAccessible::ComboBox);
    list->setAccessibleName(QString(row.spokenName) + " colour name");
    list->lineEdit()->setAccessibleName(list->accessibleName());
    if (row.attribute == BodyAttribute::BGCOLOR)
        SetColour(list, QPalette::Text, Qt::black);
    events_.OnLeaving(list, [this, attribute = row.attribute] { ApplyNamedColour(attribute); });
    events_.OfferHelp(list);  // its frame's help
    events_.OfferHelp(list->lineEdit());
    return list;
}

// The attribute labels share their right edge, the swatches their column. Where a
// caption, widened to the left, would run past the frame's border, labels and swatches
// move right by as much. The swatches need room for the widest code they can show
// (FitSwatches widens them as their codes need); where the frame has no such room, it
// grows and the frames to its right move with it.
void frmMain::FitAttributeColumn()
{
    QGroupBox *attributes = frame(L::Frame::Attributes);
    const QRect inner = InnerArea(attributes);
    int shift = 0;
    for (const AttributeControls &row : attributes_)
        shift = std::max(shift, inner.left() - row.label->x());
    const QString digits = Latin1(kSwatchCodeDigits);
    int swatchRoom = 0;
    for (const AttributeControls &row : attributes_) {
        row.label->move(row.label->pos() + QPoint(shift, 0));
        row.swatch->move(row.swatch->pos() + QPoint(shift, 0));
        swatchRoom = std::max({swatchRoom, row.swatch->x() + row.swatch->width(),
                               row.swatch->x() + WidestCaptionWidth(row.swatch, digits, kSwatchCodeLength)});
    }
    GrowFrame(L::Frame::Attributes, swatchRoom - (inner.right() + 1));
}

// Widens a frame by the pixels and moves the frames to its right along; nothing where
// the pixels are not more than none.
void frmMain::GrowFrame(L::Frame which, int pixels)
{
    if (pixels <= 0)
        return;
    bool after = false;
    for (const L::FrameLayout &entry : L::kFrames) {
        QGroupBox *box = frame(entry.frame);
        if (after)
            box->move(box->pos() + QPoint(pixels, 0));
        else if (entry.frame == which)
            box->resize(box->width() + pixels, box->height());
        after = after || entry.frame == which;
    }
}

void frmMain::BuildButtons(QWidget *client)
{
    for (const L::ButtonLayout &entry : L::kButtons) {
        auto *made = new QPushButton(entry.caption, client);
        made->setObjectName(entry.name);
        made->setAccessibleName(entry.spokenName);
        made->setGeometry(ToPixels({L::kButton.left, entry.top, L::kButton.width, L::kButton.height}));
        WidenToFit(made);
        events_.MoveFocusOnAccessKey(made);
        SetHelpContext(made, entry.help);
        events_.OfferHelp(made);
        buttons_[std::size_t(entry.button)] = made;
    }
    connect(button(L::Button::Copy), &QPushButton::clicked, this, &frmMain::CopyBodyTag);
    connect(button(L::Button::Default), &QPushButton::clicked, this, &frmMain::ResetDefaults);
    connect(button(L::Button::Quit), &QPushButton::clicked, qApp, &QCoreApplication::quit);
}

void frmMain::BuildPreview(QWidget *client)
{
    QFont font(L::kPreviewFont, L::kPreviewPointSize);
    QFont linkFont = font;
    linkFont.setUnderline(true);
    // Each row reads as one sentence: a label widened for its caption pushes the rest
    // of its sentence to the right. Its box held the space between its last word and
    // the next piece's first; where neither caption has a blank there, a label widened
    // to its caption's end keeps a space's width after it.
    int pushed = 0;
    for (std::size_t i = 0; i < L::kPreviewLabels.size(); ++i) {
        const L::PreviewLabel &entry = L::kPreviewLabels[i];
        auto *label = new QLabel(entry.caption, client);
        label->setObjectName(entry.name);
        label->setFont(entry.textColourFrom == BodyAttribute::TEXT ? font : linkFont);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setAutoFillBackground(true);
        SetHelpContext(label, entry.help);
        events_.OfferHelp(label);

        QRect box = ToPixels(entry.box);
        if (i == 0 || L::kPreviewLabels[i - 1].box.top != entry.box.top)
            pushed = 0;
        box.setLeft(box.left() + pushed);
        label->setGeometry(box);
        WidenToFit(label);
        const bool widened = label->width() > box.width();
        if (widened && i + 1 < L::kPreviewLabels.size() && L::kPreviewLabels[i + 1].box.top == entry.box.top &&
            JoinedWithoutBlank(entry.caption, L::kPreviewLabels[i + 1].caption))
            label->resize(label->width() + label->fontMetrics().horizontalAdvance(QLatin1Char(' ')), label->height());
        pushed = label->geometry().right() - box.right();
        preview_[i] = label;
    }
    new PreviewLines(client, FitPreviewInFrame());
}

// No sentence may run into the preview's frame. The right-hand line moves out as far
// as the longest sentence needs, and the last label of every row reaches it; where a
// face's letters rise higher above the top row's labels than the dialog font's, that
// row's text moves down below the top line. Returns how far the right-hand line moved.
int frmMain::FitPreviewInFrame()
{
    const auto lastInRow = [](std::size_t i) {
        return i + 1 == L::kPreviewLabels.size() || L::kPreviewLabels[i + 1].box.top != L::kPreviewLabels[i].box.top;
    };
    const int half = L::kLinePixels / 2;
    const int insideRight = TwipsToPixels(PreviewFrameRight()) - half;  // the first pixel of the line
    const int insideTop = TwipsToPixels(PreviewFrameTop()) + half;
    int widened = 0;
    int dropped = 0;
    for (std::size_t i = 0; i < preview_.size(); ++i) {
        const QLabel *label = preview_[i];
        if (lastInRow(i))
            widened = std::max({widened, label->x() + CaptionWidth(label) - insideRight,
                                label->x() + CaptionInk(label).right() + 1 - insideRight});
        if (L::kPreviewLabels[i].box.top == PreviewFrameTop())
            dropped = std::max(dropped, insideTop - (label->y() + CaptionInk(label).top()));
    }
    for (std::size_t i = 0; i < preview_.size(); ++i) {
        QLabel *label = preview_[i];
        if (lastInRow(i) && widened > 0) {
            QRect box = label->geometry();
            box.setRight(ToPixels(L::kPreviewLabels[i].box).right() + widened);
            label->setGeometry(box);
        }
        if (L::kPreviewLabels[i].box.top == PreviewFrameTop() && dropped > 0)
            label->setContentsMargins(0, dropped, 0, 0);
    }
    return std::max(widened, 0);
}

// The client area keeps the table's width unless a control widened for its caption
// reaches into the margin the table leaves on the right; then it grows by as much.
void frmMain::FitClientArea(QWidget *client)
{
    int tableRight = 0;
    int right = 0;
    for (const L::FrameLayout &entry : L::kFrames)
        tableRight = std::max(tableRight, TwipsToPixels(entry.left + entry.width));
    for (const QWidget *child : client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        right = std::max(right, child->x() + child->width());
    const int margin = TwipsToPixels(L::kWindow.clientWidth) - tableRight;
    if (right + margin > client->width())
        client->setFixedWidth(right + margin);
}

// Enter presses Copy Code from every control that takes the keyboard, and Reset
// Defaults or Quit from themselves; F1 and Shift+F1 show help (control_events.h).
void frmMain::BuildKeys()
{
    for (const AttributeControls &row : attributes_) {
        for (ChannelField *channelField : row.fields)
            events_.PressOnEnter(channelField, button(L::Button::Copy));
        events_.PressOnEnter(row.list, button(L::Button::Copy));
        events_.PressOnEnter(row.list->lineEdit(), button(L::Button::Copy));
    }
    events_.PressOnEnter(menuBar_, button(L::Button::Copy));
    for (QPushButton *each : buttons_)
        events_.PressOnEnter(each, each);
    events_.HelpKeys(
        this, [](const QWidget *control) { return HelpTopic(control) != 0; },
        [this](QWidget *control, QPoint where) { ShowHelp(control, where); });
    // The controls with live facts take no focus, so their help comes by What's This
    // mode and a click: the facts' searches start with the mode.
    events_.On(this, QEvent::EnterWhatsThisMode, [this](QEvent *) {
        PrepareFacts(colours_, factsSearches_);
        return false;
    });
}

void frmMain::SetTabOrder()
{
    QList<QWidget *> order;
    for (const AttributeControls &row : attributes_)
        for (ChannelField *channelField : row.fields)
            order << channelField;
    for (QPushButton *each : buttons_)
        order << each;
    for (const AttributeControls &row : attributes_)
        order << row.list;
    for (qsizetype i = 0; i < order.size(); ++i)
        setTabOrder(order[i], order[(i + 1) % order.size()]);
}

// Before the window is first shown: centred, the default colours, the lists filled
// with row 0 selected. Writing texts and rows from here takes nothing from them.
void frmMain::Load()
{
    CentreOnScreen(this);
    colours_.SetDefaults();
    for (BodyAttribute attribute : kBodyAttributes)
        FillColourList(attribute);
    field(BodyAttribute::BGCOLOR, ColourChannel::Red)->setFocus(Qt::OtherFocusReason);
}

// The catalogue's rows into an attribute's list, with row 0 selected. The lists differ
// only in row 0's text, so the four that share it share one model, made once.
void frmMain::FillColourList(BodyAttribute attribute)
{
    QStringListModel *&rows = attribute == BodyAttribute::BGCOLOR ? backgroundRows_ : otherRows_;
    if (!rows)
        rows = ColourListModel(attribute, this);
    QComboBox *list = controls(attribute).list;
    list->setModel(rows);
    SelectRow(list, 0);
}

void frmMain::CommitChannel(BodyAttribute attribute, ColourChannel channel)
{
    ChannelField *left = field(attribute, channel);
    colours_.CommitChannel(attribute, channel, left->WholeText().toStdString());
    left->EndEdit();
}

void frmMain::ApplyNamedColour(BodyAttribute attribute)
{
    const AttributeControls &row = controls(attribute);
    QComboBox *list = row.list;
    // Text typed into the list counts only where the whole of it names a row; otherwise
    // the list shows its selected row again.
    if (const int named = list->findText(row.listField->WholeText(), Qt::MatchFixedString); named >= 0)
        SelectRow(list, named);
    else if (list->currentIndex() >= 0)
        SelectRow(list, list->currentIndex());
    row.listField->EndEdit();
    huewright::ApplyNamedColour(colours_, attribute, list->currentIndex());
}

void frmMain::PaintAttribute(BodyAttribute attribute)
{
    const ColourAttributeState &state = colours_.state(attribute);
    const AttributeControls &row = controls(attribute);
    for (ColourChannel channel : kColourChannels) {
        const QString text = QString::fromStdString(state.channelText(channel));
        if (ChannelField *shown = row.fields[Index(channel)]; shown->WholeText() != text)
            shown->SetWholeText(text);
    }
    row.swatch->setText(QString::fromStdString(state.swatchCode));
    FitSwatches();
    row.swatch->setAccessibleName(QStringLiteral("%1 code %2").arg(L::RowOf(attribute).spokenName, row.swatch->text()));

    const QColor colour = ToQColor(ColourOfPreview(state.previewColour));
    for (std::size_t i = 0; i < preview_.size(); ++i) {
        if (attribute == BodyAttribute::BGCOLOR)
            SetColour(preview_[i], QPalette::Window, colour);
        else if (L::kPreviewLabels[i].textColourFrom == attribute)
            SetColour(preview_[i], QPalette::WindowText, colour);
    }
    DescribePreview();
}

// The swatches keep one width, the table's or what the widest of their codes needs,
// within the room their frame keeps for them (FitAttributeColumn).
void frmMain::FitSwatches()
{
    int width = TwipsToPixels(L::kSwatch.width);
    for (const AttributeControls &row : attributes_)
        width = std::max(width, CaptionWidth(row.swatch));
    for (const AttributeControls &row : attributes_)
        if (row.swatch->width() != width)
            row.swatch->resize(width, row.swatch->height());
}

// A screen reader hears the preview's words; its description tells the colours they show.
void frmMain::DescribePreview()
{
    const auto code = [this](BodyAttribute attribute) {
        return QString::fromStdString("#" + colours_.state(attribute).swatchCode);
    };
    const QString description =
        QStringLiteral("Text %1, link %2, active link %3 and visited link %4 on background %5")
            .arg(code(BodyAttribute::TEXT), code(BodyAttribute::LINK), code(BodyAttribute::ALINK),
                 code(BodyAttribute::VLINK), code(BodyAttribute::BGCOLOR));
    for (QLabel *label : preview_)
        if (label->accessibleDescription() != description)
            label->setAccessibleDescription(description);
}

// The swatch captions are the store of record for the codes: the tag is composed from
// what the swatches show, as the user sees it, not from the core's copy of it.
QString frmMain::ComposeBodyTag() const
{
    std::array<std::string, kBodyAttributes.size()> captions;
    std::array<std::string_view, kBodyAttributes.size()> views;
    for (BodyAttribute attribute : kBodyAttributes) {
        captions[Index(attribute)] = controls(attribute).swatch->text().toStdString();
        views[Index(attribute)] = captions[Index(attribute)];
    }
    return QString::fromStdString(huewright::ComposeBodyTag(views));
}

void frmMain::CopyBodyTag()
{
    // The user hears of a copy that did not reach the clipboard rather than pasting
    // whatever was there before.
    if (!PutTextOnClipboard(ComposeBodyTag())) {
        QMessageBox warning(QMessageBox::Warning, windowTitle(),
                            QStringLiteral("The body tag could not be put on the clipboard."), QMessageBox::Ok, this);
        DrawOwnFrameWhereNeeded(&warning);
        warning.exec();
    }
}

void frmMain::ResetDefaults()
{
    colours_.SetDefaults();
    for (BodyAttribute attribute :
         {BodyAttribute::ALINK, BodyAttribute::BGCOLOR, BodyAttribute::TEXT, BodyAttribute::LINK, BodyAttribute::VLINK})
        SelectRow(controls(attribute).list, 0);
}

void frmMain::ShowAbout()
{
    // Not for a second choice queued while the first opening was on its way, nor once
    // the window has begun to close.
    if (findChild<frmAbout *>() || !isVisible())
        return;
    {
        frmAbout about(this);
        about.exec();
    }
    // Some window managers give no focus back to a window kept off the task bar: needed
    // for as long as one the program supports does not (openbox).
    activateWindow();
}

QString frmMain::ContextHelpText(const QWidget *control) const
{
    const HelpContext help = HelpContextOf(control);
    std::string facts;
    if (help.facts == LiveFacts::OfTheAttribute)
        facts = AttributeFacts(colours_, help.attribute, &factsSearches_);
    else if (help.facts == LiveFacts::OfThePreview)
        facts = PreviewFacts(colours_, &factsSearches_);
    return HelpTopicText(kHelpFile, help.topic, QString::fromStdString(facts));
}

void frmMain::ShowHelp(QWidget *control, QPoint where)
{
    if (HelpTopic(control) != 0)
        ShowHelpTopic(ContextHelpText(control), control, where);
}
