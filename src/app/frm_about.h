#pragma once

// frmAbout: the modal window that names the tool and the reference it was made for.
// Built anew at every opening and centred each time; OK (click, Enter, Space, Alt+O)
// or the close button closes it, Escape does not.

#include "control_events.h"

#include <QDialog>

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    huewright::ControlEvents events_;
};
