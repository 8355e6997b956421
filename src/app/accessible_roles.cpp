#include "accessible_roles.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>

namespace huewright {
namespace {

constexpr char kRoleProperty[] = "huewrightAccessibleRole";

class RoleAccessible : public QAccessibleWidget {
public:
    RoleAccessible(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            if (const QComboBox *list = this->list())
                return list->currentText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (const QComboBox *list = this->list()) {
            state.editable = list->isEditable();
            state.expandable = true;
        }
        return state;
    }

    // A list's frame caption ("Colour Names") is the same for all five lists; the list's
    // own name says what it is, so the caption is no label of it.
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto related = QAccessibleWidget::relations(match);
        // A relation's second part is a set of flags, so an entry goes if Label is among them,
        // even beside others.
        if (list())
            related.removeIf([](const auto &relation) { return relation.second & QAccessible::Label; });
        return related;
    }

    // The drop-down list, which holds the rows, and the edit field, in the order of Qt's
    // own account of a list; the drop-down is made when first asked for, as Qt does.
    int childCount() const override
    {
        // The count must agree with child() and indexOfChild(): 0 is the drop-down's view, 1 the
        // edit field, which only an editable list has.
        if (const QComboBox *list = this->list())
            return list->lineEdit() ? 2 : 1;
        return QAccessibleWidget::childCount();
    }

    QAccessibleInterface *child(int index) const override
    {
        const QComboBox *list = this->list();
        if (!list)
            return QAccessibleWidget::child(index);
        if (index == 0)
            return QAccessible::queryAccessibleInterface(list->view());
        if (index == 1 && list->lineEdit())
            return QAccessible::queryAccessibleInterface(list->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const QComboBox *list = this->list();
        if (!list)
            return QAccessibleWidget::indexOfChild(child);
        // Needed before the comparisons below, which call child->object().
        if (!child)
            return -1;
        if (child->object() == list->view())
            return 0;
        if (list->lineEdit() && child->object() == list->lineEdit())
            return 1;
        return -1;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (list())
            names << QAccessibleActionInterface::showMenuAction();
        return names;
    }

    void doAction(const QString &name) override
    {
        if (QComboBox *list = this->list(); list && name == QAccessibleActionInterface::showMenuAction())
            list->showPopup();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    QComboBox *list() const { return qobject_cast<QComboBox *>(widget()); }
};

// A list's drop-down rows as a screen reader meets them. Qt tells a row as focused
// wherever it is the drop-down's current row, also while the drop-down is closed and the
// focus is on another control: a list opened and closed once would leave its row
// reporting the focus beside the control that has it. The closed drop-down therefore
// keeps no current row; it takes the list's row as its current one again as it opens.
// And Qt tells the drop-down's focus as it opens but not its current row, which it set
// before the drop-down had the focus: a screen reader would say only "list with 141
// items". Once the open drop-down has the focus, its current row is told as focused.
class DropDownRows : public QObject {
public:
    explicit DropDownRows(QComboBox *list) : QObject(list), view_(list->view())
    {
        view_->installEventFilter(this);
        connect(list, &QComboBox::currentIndexChanged, this, [this] {
            if (!view_->isVisible())
                Forget();
        });
        Forget();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            Forget();
        else if (event->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(this, &DropDownRows::TellCurrentRow, Qt::QueuedConnection);
        return false;
    }

private:
    void Forget() const
    {
        if (QItemSelectionModel *rows = view_->selectionModel(); rows && rows->currentIndex().isValid())
            rows->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    }

    // After Qt has told the drop-down's own focus, so that the row is the last word.
    void TellCurrentRow() const
    {
        const QModelIndex current = view_->currentIndex();
        if (!QAccessible::isActive() || !view_->isVisible() || !view_->hasFocus() || !current.isValid())
            return;
        QAccessibleInterface *dropDown = QAccessible::queryAccessibleInterface(view_);
        QAccessibleTableInterface *table = dropDown ? dropDown->tableInterface() : nullptr;
        QAccessibleInterface *row = table ? table->cellAt(current.row(), current.column()) : nullptr;
        if (!row)
            return;
        QAccessibleEvent focus(view_, QAccessible::Focus);
        focus.setChild(dropDown->indexOfChild(row));
        QAccessible::updateAccessibility(&focus);
    }

    QAbstractItemView *view_;
};

QAccessibleInterface *RoleFactory(const QString &, QObject *object)
{
    // The cast to QWidget at the end rests on this test.
    if (!object || !object->isWidgetType())
        return nullptr;
    // Without the property the widget was never given a role, and null lets Qt go on to its other
    // factories.
    const QVariant role = object->property(kRoleProperty);
    if (!role.isValid())
        return nullptr;
    return new RoleAccessible(static_cast<QWidget *>(object), QAccessible::Role(role.toInt()));
}

class ActivationTeller : public QObject, public QAccessible::ActivationObserver {
public:
    explicit ActivationTeller(QWidget *window) : QObject(window), window_(window)
    {
        QAccessible::installActivationObserver(this);
    }
    ~ActivationTeller() override { QAccessible::removeActivationObserver(this); }
    ActivationTeller(const ActivationTeller &) = delete;
    ActivationTeller &operator=(const ActivationTeller &) = delete;

    // Qt tells the observers before its bridge has made what sends the events: told from
    // the event loop, they reach the bus.
    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            QMetaObject::invokeMethod(this, &ActivationTeller::Tell, Qt::QueuedConnection);
    }

private:
    void Tell() const
    {
        if (!QAccessible::isActive() || !window_->isActiveWindow())
            return;
        QAccessible::State activated;
        activated.active = true;
        QAccessibleStateChangeEvent activation(window_, activated);
        QAccessible::updateAccessibility(&activation);
        if (QWidget *focused = QApplication::focusWidget(); focused && focused->window() == window_) {
            QAccessibleEvent focus(focused, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }

    QWidget *window_;
};

// A field reached with the keyboard selects its text as it takes the focus, and Qt tells
// the focus only after that: a screen reader hears the selection first ("255 selected")
// and then the field with its value, selected again. Orca also skips a focus told twice
// in favour of the later one, so telling it earlier does not help. While a screen reader
// listens, the field therefore takes the focus as from the program and selects its text
// right after Qt has told the focus: the reader's questions about the field are answered
// once the text is selected, so it reads the value once, as selected, and finds the
// selection it then hears of already known.
class FieldSelectsAfterFocus : public QObject {
public:
    explicit FieldSelectsAfterFocus(QWidget *window) : QObject(window), window_(window)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn || !QAccessible::isActive())
            return false;
        auto *field = qobject_cast<QLineEdit *>(watched);
        if (!field || field->window() != window_ || field->hasSelectedText() || !field->inputMask().isEmpty())
            return false;
        switch (static_cast<QFocusEvent *>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            break;
        default:
            return false;
        }
        QFocusEvent taken(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(field, &taken);
        QMetaObject::invokeMethod(
            field,
            [field = QPointer<QLineEdit>(field)] {
                if (field && field->hasFocus() && !field->hasSelectedText())
                    field->selectAll();
            },
            Qt::QueuedConnection);
        return true;
    }

private:
    QWidget *window_;
};

}  // namespace

void SelectAfterTellingFocus(QWidget *window) { new FieldSelectsAfterFocus(window); }

void TellActivationOnceAccessible(QWidget *window)
{
    if (!QAccessible::isActive())
        new ActivationTeller(window);
}

void SetAccessibleRole(QWidget *widget, QAccessible::Role role)
{
    static const bool installed = (QAccessible::installFactory(RoleFactory), true);
    Q_UNUSED(installed);
    widget->setProperty(kRoleProperty, int(role));
    if (auto *list = qobject_cast<QComboBox *>(widget))
        new DropDownRows(list);
}

}  // namespace huewright
