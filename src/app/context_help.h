#pragma once

// Context help: the topics of a help file shown as a pop-up beside a control.
//
// Each control carries a topic number of the help file tagora95.hlp. The topics ship
// inside the program, under :/help/<help file>/<topic>.txt: a title line, a blank line
// and paragraphs. F1 shows the topic of the focused control; Shift+F1, or the title
// bar's help button where the platform has one, lets the user click any control,
// labels and frames included.

#include <QPoint>
#include <QString>

class QWidget;

namespace huewright {

inline constexpr char kHelpFile[] = "tagora95.hlp";

// Gives a control its topic number.
void SetHelpTopic(QWidget *control, int topic);
// The topic of a control, or of the nearest of its parents that has one; 0 for none.
int HelpTopic(const QWidget *control);

// A topic as rich text, with any live facts after it. A topic the file does not hold
// says so in plain words.
QString HelpTopicText(const QString &helpFile, int topic, const QString &liveFacts = {});

// Shows a topic's text as a pop-up at a global position; below the control when none
// is given.
void ShowHelpTopic(const QString &topicText, QWidget *control, QPoint where = {});

}  // namespace huewright
