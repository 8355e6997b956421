#pragma once

// The main window's controls as tables: one row per frame, per attribute, per button
// and per preview label. frmMain builds its widgets from these in loops. Each control
// that carries context help names its topic here, with the live facts that follow it.

#include "colour/body_attribute.h"
#include "context_help.h"
#include "twips.h"
#include "window_set_up.h"

#include <array>
#include <optional>

namespace huewright::layout {

inline constexpr TopLevelLayout kWindow{"frmMain", "Tagora Huewright v1.0", 8055, 4800, Qt::Window, true, {}};

// The menu bar's one item, a command without a menu.
struct MenuItem {
    const char *name;
    const char *caption;
};
inline constexpr MenuItem kAboutItem{"mnuAbout", "&About"};

inline constexpr int kFrameHeight = 2655;

enum class Frame { Attributes, Red, Green, Blue, Names };

struct FrameLayout {
    Frame frame;
    const char *name;
    const char *caption;
    int left;
    int width;
    std::optional<Rgb> captionColour;  // the style's own colour when empty
    HelpContext help;                  // the fields and lists inside show it too
};

inline constexpr std::array<FrameLayout, 5> kFrames{{
    {Frame::Attributes, "frameATT", "<BODY ...> Attributes", 120, 3135, std::nullopt, {16}},
    {Frame::Red, "frameRed", "Red", 3360, 735, Rgb{255, 0, 0}, {6}},
    {Frame::Green, "frameGreen", "Green", 4200, 735, Rgb{0, 128, 0}, {7}},
    {Frame::Blue, "frameBlue", "Blue", 5040, 735, Rgb{0, 0, 255}, {8}},
    {Frame::Names, "Frame1", "Colour Names", 5880, 2055, std::nullopt, {17}},
}};

// The frame that holds a channel's five entry fields.
constexpr Frame ChannelFrame(ColourChannel channel)
{
    return channel == ColourChannel::Red ? Frame::Red : channel == ColourChannel::Green ? Frame::Green : Frame::Blue;
}

struct AttributeRow {
    BodyAttribute attribute;
    int top;                // the row's top inside every frame
    const char *labelName;  // attribute label, in frameATT, 120 below the row top
    const char *caption;
    int labelLeft;  // the labels share their right edge at 2055
    const char *swatchName;
    std::array<const char *, 3> fieldNames;  // red, green, blue
    const char *listName;
    const char *spokenName;  // what a screen reader calls the attribute
    int helpTopic;           // of the label and the swatch, with the attribute's facts
};

inline constexpr int kAttributeLabelRight = 2055;
inline constexpr int kAttributeLabelDrop = 120;
inline constexpr int kAttributeLabelHeight = 255;
inline constexpr TwipsBox kSwatch{2160, 0, 735, 375};  // top: the row's
inline constexpr TwipsBox kField{120, 0, 495, 375};
inline constexpr TwipsBox kList{120, 0, 1815, 315};

// clang-format off
inline constexpr std::array<AttributeRow, 5> kAttributeRows{{
    {BodyAttribute::BGCOLOR, 240, "lblBGCOLOR", "Background (BGCOLOR) : ", 120, "lblBGCOLOR1",
     {"txtBGRed", "txtBGGreen", "txtBGBlue"}, "NSCOLORSCombo", "Background", 1},
    {BodyAttribute::TEXT, 720, "lblTEXT", "Text (TEXT) : ", 720, "lblTEXT1",
     {"txtTEXTRed", "txtTEXTGreen", "txtTEXTBlue"}, "NSTEXTCOLORSCombo", "Text", 2},
    {BodyAttribute::LINK, 1200, "lblLINK", "Link Text (LINK) : ", 600, "lblLINK1",
     {"txtLINKRed", "txtLINKGreen", "txtLINKBlue"}, "NSLINKCOLORSCombo", "Link", 3},
    {BodyAttribute::ALINK, 1680, "lblALINK", "Active Link (ALINK) : ", 360, "lblALINK1",
     {"txtALINKRed", "txtALINKGreen", "txtALINKBlue"}, "NSALINKCOLORSCombo", "Active link", 4},
    {BodyAttribute::VLINK, 2160, "lblVLINK", "Visited Link (VLINK) : ", 360, "lblVLINK1",
     {"txtVLINKRed", "txtVLINKGreen", "txtVLINKBlue"}, "NSVLINKCOLORSCombo", "Visited link", 5},
}};
// clang-format on

constexpr const AttributeRow &RowOf(BodyAttribute attribute) { return kAttributeRows[Index(attribute)]; }

// The help of a row's attribute label and swatch: its topic, then the attribute's facts.
constexpr HelpContext AttributeHelp(const AttributeRow &row)
{
    return {row.helpTopic, LiveFacts::OfTheAttribute, row.attribute};
}

// Fields that keep the window background; the others are white. (Both look alike
// under the usual light palettes; a dark palette shows the difference.)
constexpr bool FieldHasWindowBackground(BodyAttribute attribute, ColourChannel channel)
{
    return channel == ColourChannel::Red && (attribute == BodyAttribute::BGCOLOR || attribute == BodyAttribute::TEXT ||
                                             attribute == BodyAttribute::LINK);
}
// The active link's red field writes in a near-black red.
constexpr std::optional<Rgb> FieldTextColour(BodyAttribute attribute, ColourChannel channel)
{
    if (attribute == BodyAttribute::ALINK && channel == ColourChannel::Red)
        return Rgb{8, 0, 0};
    return std::nullopt;
}

enum class Button { Copy, Default, Quit };

struct ButtonLayout {
    Button button;
    const char *name;
    const char *caption;
    const char *spokenName;
    int top;
    HelpContext help;
};

inline constexpr TwipsBox kButton{480, 0, 1335, 495};
inline constexpr std::array<ButtonLayout, 3> kButtons{{
    {Button::Copy, "cmdCopy", "&Copy Code", "Copy Code", 2760, {9}},
    {Button::Default, "cmdDefault", "Reset &Defaults", "Reset Defaults", 3360, {10}},
    {Button::Quit, "cmdQuit", "&Quit", "Quit", 4080, {11}},
}};

// The preview: sample sentences painted in the chosen colours. Every label takes the
// background's colour; its text colour comes from one attribute.
struct PreviewLabel {
    const char *name;
    const char *caption;
    TwipsBox box;
    BodyAttribute textColourFrom;
    HelpContext help;
};

constexpr HelpContext PreviewHelp(int topic) { return {topic, LiveFacts::OfThePreview}; }

// clang-format off
inline constexpr std::array<PreviewLabel, 10> kPreviewLabels{{
    {"lblExampleText", " This is how the main text will look", {2280, 2760, 3495, 495}, BodyAttribute::TEXT, PreviewHelp(12)},
    {"lblExampleText2", " The", {2280, 3240, 495, 495}, BodyAttribute::TEXT, PreviewHelp(12)},
    {"lblExampleLink", "Link Text", {2760, 3240, 975, 495}, BodyAttribute::LINK, PreviewHelp(13)},
    {"lblExampleText3", "will be this colour", {3720, 3240, 2055, 495}, BodyAttribute::TEXT, PreviewHelp(12)},
    {"lblExampleText4", " The", {2280, 3720, 495, 495}, BodyAttribute::TEXT, PreviewHelp(12)},
    {"lblExampleAlink", "Active Link", {2760, 3720, 1125, 495}, BodyAttribute::ALINK, PreviewHelp(14)},
    {"lblExampleText5", "will be this colour", {3885, 3720, 1890, 495}, BodyAttribute::TEXT, PreviewHelp(12)},
    {"lblExampleText6", " The", {2280, 4200, 495, 375}, BodyAttribute::TEXT, PreviewHelp(12)},
    {"lblExampleVlink", "Visited Link", {2760, 4200, 1095, 375}, BodyAttribute::VLINK, PreviewHelp(15)},
    {"lblExampleText7", " will be this colour", {3840, 4200, 1935, 375}, BodyAttribute::TEXT, PreviewHelp(12)},
}};
// clang-format on

inline constexpr const char *kPreviewFont = "Times New Roman";
inline constexpr int kPreviewPointSize = 12;

// The preview's frame: four grey lines, kLinePixels wide.
struct Line {
    const char *name;
    int x1, y1, x2, y2;
};
inline constexpr Rgb kLineColour{128, 128, 128};
inline constexpr int kLinePixels = 4;
inline constexpr std::array<Line, 4> kLines{{
    {"Line1", 2280, 2760, 5760, 2760},
    {"Line2", 2280, 2760, 2280, 4560},
    {"Line3", 5760, 4560, 2280, 4560},
    {"Line4", 5760, 2760, 5760, 4560},
}};

}  // namespace huewright::layout
