#pragma once

// The main window as the widget tests open it: a new window for each test, shown and
// waited for, and its controls found by their names. A name that no control has fails
// the test at once, with the name, rather than as a null pointer somewhere later.

#include "frm_main.h"

#include <QString>
#include <QTest>
#include <QWidget>

#include <memory>

namespace huewright::testing {

class MainWindowFixture {
public:
    // What open() waits for: the window drawn, or also given the keyboard (for tests
    // that type or read the focus).
    enum class Wait { Exposed, Active };

    // Opens a new main window in place of any open one; false where it was not shown
    // (or made active) in time.
    [[nodiscard]] bool open(Wait wait)
    {
        window_ = std::make_unique<frmMain>();
        window_->show();
        return wait == Wait::Active ? QTest::qWaitForWindowActive(window_.get())
                                    : QTest::qWaitForWindowExposed(window_.get());
    }
    void close() { window_.reset(); }

    frmMain *get() const { return window_.get(); }
    frmMain *operator->() const { return window_.get(); }

    template <typename T = QWidget>
    T *control(const QString &name) const
    {
        T *found = window_->findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

private:
    std::unique_ptr<frmMain> window_;
};

}  // namespace huewright::testing
