#pragma once

// frmMain: the tool's one working window.
//
// Three layers. The core (BodyColours and the colour catalogue, plain C++) holds the
// five attributes' colours and every rule about them. This window owns the widgets,
// built from the tables in main_window_layout.h; it turns each user event into one
// core operation, passing in a field's text or a list's selected row, and paints the
// attribute that the core reports as refreshed. Every control event reaches it through
// one ControlEvents, which also holds the keyboard and focus rules
// (control_events.h); the window system's side (centring, the frame, the task bar)
// sits in centre_on_screen.h, window_set_up.h and window_system.h.
//
// Fields and lists act only when the focus leaves them for another control of the
// window; Enter presses Copy Code without moving the focus, so it copies the tag as it
// was before an unfinished edit, while a click or an access key takes the edit first.

#include "colour/body_colours.h"
#include "control_events.h"
#include "main_window_layout.h"
#include "names/facts_searches.h"

#include <QWidget>

#include <array>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QMenuBar;
class QPushButton;
class QStringListModel;

namespace huewright {
class ChannelField;
}

class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The body tag as Copy Code puts it on the clipboard.
    QString ComposeBodyTag() const;

    // The context help of a control as its pop-up shows it, live colour facts included.
    QString ContextHelpText(const QWidget *control) const;
    // The searches behind the live facts, kept and worked out ahead.
    const huewright::FactsSearches &factsSearches() const { return factsSearches_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    using BodyAttribute = huewright::BodyAttribute;
    using ColourChannel = huewright::ColourChannel;

    struct AttributeControls {
        QLabel *label = nullptr;
        std::array<huewright::ChannelField *, huewright::kColourChannels.size()> fields{};
        QLabel *swatch = nullptr;
        QComboBox *list = nullptr;
        huewright::ChannelField *listField = nullptr;  // the list's own edit field
    };

    void BuildFrames(QWidget *client);
    void BuildAttributeRows();
    QLabel *CreateAttributeLabel(const huewright::layout::AttributeRow &row);
    QLabel *CreateSwatch(const huewright::layout::AttributeRow &row);
    huewright::ChannelField *CreateChannelField(const huewright::layout::AttributeRow &row, ColourChannel channel);
    QComboBox *CreateColourList(const huewright::layout::AttributeRow &row);
    void FitAttributeColumn();
    void GrowFrame(huewright::layout::Frame which, int pixels);
    void BuildButtons(QWidget *client);
    void BuildPreview(QWidget *client);
    int FitPreviewInFrame();
    void FitClientArea(QWidget *client);
    void BuildMenu(QLayout *layout);
    void BuildKeys();
    void SetTabOrder();
    void Load();
    void FillColourList(BodyAttribute attribute);

    void CommitChannel(BodyAttribute attribute, ColourChannel channel);
    void ApplyNamedColour(BodyAttribute attribute);
    void PaintAttribute(BodyAttribute attribute);
    void FitSwatches();
    void DescribePreview();
    void CopyBodyTag();
    void ResetDefaults();
    void ShowAbout();
    void ShowHelp(QWidget *control, QPoint where);

    QGroupBox *frame(huewright::layout::Frame which) const { return frames_[std::size_t(which)]; }
    QPushButton *button(huewright::layout::Button which) const { return buttons_[std::size_t(which)]; }
    const AttributeControls &controls(BodyAttribute attribute) const { return attributes_[Index(attribute)]; }
    huewright::ChannelField *field(BodyAttribute attribute, ColourChannel channel) const
    {
        return controls(attribute).fields[Index(channel)];
    }

    huewright::BodyColours colours_;
    huewright::FactsSearches factsSearches_;  // for the help's live facts
    huewright::ControlEvents events_;
    std::array<QGroupBox *, huewright::layout::kFrames.size()> frames_{};
    std::array<AttributeControls, huewright::kBodyAttributes.size()> attributes_{};
    std::array<QPushButton *, huewright::layout::kButtons.size()> buttons_{};
    std::array<QLabel *, huewright::layout::kPreviewLabels.size()> preview_{};
    QMenuBar *menuBar_ = nullptr;
    QAction *mnuAbout_ = nullptr;
    QStringListModel *backgroundRows_ = nullptr;  // the background's list
    QStringListModel *otherRows_ = nullptr;       // the other four lists
};
