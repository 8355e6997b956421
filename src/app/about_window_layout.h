#pragma once

// The About window's controls as tables, as main_window_layout.h holds the main
// window's. frmAbout builds its widgets from these.

#include "program_version.h"
#include "twips.h"
#include "window_set_up.h"

#include <array>

namespace huewright::about_layout {

inline constexpr Rgb kGround{192, 192, 192};  // the window's, the picture box's and the title's

inline constexpr TopLevelLayout kWindow{"frmAbout", "About the Huewright v1.0", 4230, 2730, Qt::Dialog, false, kGround};

// A control that takes the focus.
struct FocusableLayout {
    const char *name;
    const char *content;  // the button's caption, the picture box's bitmap resource
    const char *spokenName;
    TwipsBox box;
};
inline constexpr FocusableLayout kOk{"cmdOK", "&OK", "OK", {1560, 2040, 1215, 495}};
// Shows its bitmap unscaled from the top-left corner, clipped to the box.
inline constexpr FocusableLayout kPicture{"Picture1", ":/about-picture.bmp", "Tagora", {480, 240, 1470, 735}};

struct LabelLayout {
    const char *name;
    const char *caption;
    TwipsBox box;
    bool title;  // the two-line title to the right of the picture, in the title font
};

inline constexpr double kTitlePointSize = 13.5;  // bold
inline constexpr std::array<LabelLayout, 5> kLabels{{
    {"Label1", "The", {2040, 240, 1935, 375}, true},
    {"Label5", "Huewright v1.0", {2040, 600, 1935, 375}, true},
    {"Label2", "Developed for use with the Tagora only", {240, 1080, 3855, 255}, false},
    {"Label3", kProjectHome, {240, 1320, 3855, 255}, false},
    {"Label4", "Free software under the MIT licence", {480, 1680, 3255, 255}, false},
}};

}  // namespace huewright::about_layout
