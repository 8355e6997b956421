#include "accessibility_bus.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QEvent>
#include <QPointer>

#include <algorithm>
#include <climits>
#include <utility>

namespace huewright {
namespace {

// Where Qt's bridge puts the program's accessible objects, each at a path below it that
// ends in the object's accessible id, and the name of its connection to the bus.
constexpr char kObjectsPath[] = "/org/a11y/atspi/accessible";
constexpr char kConnectionName[] = "a11y";
constexpr char kBridgeClass[] = "QSpiAccessibleBridge";

TextCopier copier = nullptr;

// The accessible object a call from the bus is for; none where the path names none.
QAccessibleInterface *AccessibleOf(const QDBusMessage &message)
{
    const QString path = message.path();
    const QString prefix = QString::fromLatin1(kObjectsPath) + u'/';
    if (!path.startsWith(prefix))
        return nullptr;
    bool read = false;
    const QAccessible::Id id = QStringView(path).mid(prefix.size()).toUInt(&read);
    QAccessibleInterface *accessible = read ? QAccessible::accessibleInterface(id) : nullptr;
    return accessible && accessible->isValid() ? accessible : nullptr;
}

// Hands every call to the bridge's own object but the copies and cuts that the windows
// answer, the text calls with their numbers clamped to the text of the object called.
class Guard : public QDBusVirtualObject {
public:
    Guard(QDBusVirtualObject *bridge, QObject *parent) : QDBusVirtualObject(parent), bridge_(bridge) {}

    QDBusVirtualObject *bridge() const { return bridge_; }

    QString introspect(const QString &path) const override { return bridge_ ? bridge_->introspect(path) : QString(); }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (!bridge_)
            return false;
        if (message.type() == QDBusMessage::MethodCallMessage) {
            if (const std::optional<bool> copied =
                    CopiedText(message.interface(), message.member(), message.arguments(), AccessibleOf(message))) {
                connection.send(message.createReply(*copied));
                return true;
            }
            const QList<QVariant> clamped =
                ClampedArguments(message.interface(), message.member(), message.arguments(), CharacterCount(message));
            if (clamped != message.arguments()) {
                QDBusMessage call = message;
                call.setArguments(clamped);
                return bridge_->handleMessage(call, connection);
            }
        }
        return bridge_->handleMessage(message, connection);
    }

private:
    // The number of characters of the text of the object a call is for; 0 where it has
    // none (the bridge then answers the call as it answers one for no text).
    static int CharacterCount(const QDBusMessage &message)
    {
        QAccessibleInterface *accessible = AccessibleOf(message);
        QAccessibleTextInterface *text = accessible ? accessible->textInterface() : nullptr;
        return text ? std::max(text->characterCount(), 0) : 0;
    }

    QPointer<QDBusVirtualObject> bridge_;
};

// Puts the guard in front of the bridge's object where the bridge has registered one
// that is not yet guarded.
void Install()
{
    QDBusConnection bus(QString::fromLatin1(kConnectionName));
    if (!bus.isConnected())
        return;
    const QString path = QString::fromLatin1(kObjectsPath);
    auto *registered = qobject_cast<QDBusVirtualObject *>(bus.objectRegisteredAt(path));
    if (!registered || dynamic_cast<Guard *>(registered))
        return;
    bus.unregisterObject(path);
    auto *guard = new Guard(registered, registered);  // goes with the bridge's object
    if (!bus.registerVirtualObject(path, guard, QDBusConnection::SubPath)) {
        delete guard;
        bus.registerVirtualObject(path, registered, QDBusConnection::SubPath);
    }
}

// The bridge makes its object on the bus as a child of its own, and registers it on the
// bus at once after: a call queued from there runs once it is registered, before any
// call from the bus reaches it (those come queued too, later).
class BridgeWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded && watched->metaObject()->className() == QByteArrayView(kBridgeClass))
            QMetaObject::invokeMethod(this, &Install, Qt::QueuedConnection);
        return false;
    }
};

int Clamp(const QVariant &offset, int length)
{
    const int at = offset.toInt();
    return at < 0 || at > length ? length : at;
}

}  // namespace

QList<QVariant> ClampedArguments(const QString &interface, const QString &member, QList<QVariant> arguments,
                                 int characterCount)
{
    if (interface == QLatin1String("org.a11y.atspi.Text") && member == QLatin1String("GetRangeExtents") &&
        arguments.size() >= 2) {
        const int end = Clamp(arguments[1], characterCount);
        arguments[0] = std::clamp(arguments[0].toInt(), 0, end);
        arguments[1] = end;
    } else if (interface == QLatin1String("org.a11y.atspi.EditableText") && member == QLatin1String("InsertText") &&
               arguments.size() >= 3) {
        const int inserted = int(std::min<qsizetype>(arguments[1].toString().size(), INT_MAX));
        arguments[2] = Clamp(arguments[2], inserted);
    }
    return arguments;
}

void UseTextCopier(TextCopier textCopier) { copier = textCopier; }

std::optional<bool> CopiedText(const QString &interface, const QString &member, const QList<QVariant> &arguments,
                               QAccessibleInterface *accessible)
{
    if (!copier || !accessible || interface != QLatin1String("org.a11y.atspi.EditableText") || arguments.size() < 2)
        return std::nullopt;
    if (member == QLatin1String("CopyText"))
        return copier(accessible, arguments[0].toInt(), arguments[1].toInt(), TextCopy::Copy);
    if (member == QLatin1String("CutText"))
        return copier(accessible, arguments[0].toInt(), arguments[1].toInt(), TextCopy::Cut);
    return std::nullopt;
}

void GuardAccessibilityBus()
{
    static bool watching = false;
    if (QCoreApplication *application = QCoreApplication::instance(); !std::exchange(watching, true))
        application->installEventFilter(new BridgeWatch(application));  // goes with the application
    Install();
}

}  // namespace huewright
