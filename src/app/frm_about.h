#pragma once

// frmAbout: the modal window that names the tool and the reference it was made for.
// Built anew at every opening from the tables in about_window_layout.h, and centred
// each time; OK (click, Enter, Space, Alt+O) or the close button closes it, Escape
// does not (control_events.h has every key).

#include "control_events.h"

#include <QDialog>

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

private:
    huewright::ControlEvents events_;
};
