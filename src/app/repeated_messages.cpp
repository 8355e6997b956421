/*
 * Thins out a flood of Qt log messages that differ only in their numbers. Fold, installed as Qt's
 * message handler, hands each message to Hear, which answers with what is to be said now: the
 * message itself, a line with a count, both, or nothing. PassOn then sends that to the handler
 * that was there before. One lock guards the shared state throughout. No timer runs, so a held
 * count comes out only with a later message or at End.
 */
#include "repeated_messages.h"

#include <QMessageLogContext>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <mutex>

namespace huewright {
namespace {

// The longest text kept of a kind's first message, for the line with its count.
constexpr std::size_t kLongestKeptText = 1024;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The text with every number in it (decimal, or hexadecimal after "0x") as one '#'.
std::string WithoutNumbers(const std::string &text)
{
    // "row 12 at 0x7f" becomes "row # at #", so messages that differ only in such values get the
    // same shape.
    std::string shape;
    shape.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (!IsDigit(text[i])) {
            shape += text[i++];
            continue;
        }
        // Without a hexadecimal digit after the "x", only the "0" counts as a number: "0xyz"
        // becomes "#xyz".
        if (text[i] == '0' && i + 2 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
            IsHexDigit(text[i + 2])) {
            for (i += 2; i < text.size() && IsHexDigit(text[i]);)
                ++i;
        } else {
            while (i < text.size() && IsDigit(text[i]))
                ++i;
        }
        shape += '#';
    }
    return shape;
}

// The text, cut short at a character's start where it is long.
std::string Kept(const std::string &text)
{
    if (text.size() <= kLongestKeptText)
        return text;
    std::size_t end = kLongestKeptText;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back until it falls
    // before a whole one.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end) + "...";
}

}  // namespace

MessageRepeats::Message MessageRepeats::CountOf(const Kind &kind)
{
    return {kind.type, kind.category, kind.first + " (and " + std::to_string(kind.counted) + " more like it)"};
}

std::vector<MessageRepeats::Message> MessageRepeats::Hear(const Message &message, Clock::time_point now)
{
    // Qt aborts once the handler returns from a fatal message, so the held counts go out first and
    // the message itself is never folded.
    if (message.type == QtFatalMsg) {
        std::vector<Message> said = End();
        said.push_back(message);
        return said;
    }
    const std::string shape = WithoutNumbers(message.text);
    const std::size_t hash = std::hash<std::string>{}(shape);
    // The shape's text isn't kept; its hash and length stand for it.
    const auto known = std::find_if(recent_.begin(), recent_.end(), [&](const Kind &kind) {
        return kind.type == message.type && kind.shape == hash && kind.length == shape.size() &&
               kind.category == message.category;
    });
    if (known == recent_.end()) {
        std::vector<Message> said;
        // The front is the kind unheard for longest. Its count is said before it is dropped, or
        // those messages would go unreported.
        if (recent_.size() >= kRecentKinds) {
            if (recent_.front().counted > 0)
                said.push_back(CountOf(recent_.front()));
            recent_.pop_front();
        }
        recent_.push_back({message.type, message.category, hash, shape.size(), Kept(message.text), 0, now});
        said.push_back(message);
        return said;
    }
    // Moves the entry to the back without copying it, which keeps the list in order of last
    // hearing.
    recent_.splice(recent_.end(), recent_, known);
    Kind &kind = recent_.back();
    const bool due = now - kind.said >= kInterval;
    // Nothing was held back since the kind was last said, so this message is said whole and
    // becomes the one that later counts quote.
    if (due && kind.counted == 0) {
        kind.first = Kept(message.text);
        kind.said = now;
        return {message};
    }
    // The message that finds the interval over is counted too: after two held back, the third
    // brings out "3 more like it" in place of its own text.
    ++kind.counted;
    if (!due)
        return {};
    const Message count = CountOf(kind);
    kind.counted = 0;
    kind.said = now;
    return {count};
}

std::vector<MessageRepeats::Message> MessageRepeats::End()
{
    std::vector<Message> said;
    for (const Kind &kind : recent_) {
        if (kind.counted > 0)
            said.push_back(CountOf(kind));
    }
    recent_.clear();
    return said;
}

namespace {

struct Installed {
    std::mutex lock;
    bool on = false;
    QtMessageHandler previous = nullptr;
    MessageRepeats repeats;
};

Installed &Current()
{
    static Installed installed;
    return installed;
}

// Says a message through the handler before (Qt's own, where none was installed).
void Say(QtMessageHandler previous, QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (previous) {
        previous(type, context, text);
        return;
    }
    std::fputs((qFormatLogMessage(type, context, text) + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

// Set while this thread passes messages on, should the handler before send one back.
thread_local bool passingOn = false;

// Passes the messages on; the one heard goes with its own context.
void PassOn(Installed &s, const std::vector<MessageRepeats::Message> &said, const MessageRepeats::Message &heard,
            const QMessageLogContext &context, const QString &text)
{
    passingOn = true;
    for (const MessageRepeats::Message &message : said) {
        // Only the heard message has a source position to pass on; a count line carries just its
        // category.
        if (message == heard) {
            Say(s.previous, message.type, context, text);
        } else {
            const QMessageLogContext own(nullptr, 0, nullptr, message.category.c_str());
            Say(s.previous, message.type, own, QString::fromStdString(message.text));
        }
    }
    passingOn = false;
}

void Fold(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    Installed &s = Current();
    // Checked before locking: this thread already holds the mutex, which isn't recursive, so
    // locking again would deadlock.
    if (passingOn) {
        Say(s.previous, type, context, text);
        return;
    }
    std::lock_guard guard(s.lock);
    const MessageRepeats::Message heard{type, context.category ? context.category : "default", text.toStdString()};
    PassOn(s, s.repeats.Hear(heard, MessageRepeats::Clock::now()), heard, context, text);
}

}  // namespace

RepeatedMessages::RepeatedMessages()
{
    Installed &s = Current();
    std::lock_guard guard(s.lock);
    // Installing twice would make Fold its own previous handler, and messages would circle back to
    // it.
    if (s.on)
        return;
    s.on = true;
    // The lock is still held, so a message from another thread that reaches Fold at once waits
    // until the previous handler is stored.
    s.previous = qInstallMessageHandler(Fold);
}

RepeatedMessages::~RepeatedMessages() { End(); }

void RepeatedMessages::End()
{
    Installed &s = Current();
    std::lock_guard guard(s.lock);
    // Makes a second call harmless, such as the destructor's after an explicit End.
    if (!s.on)
        return;
    s.on = false;
    qInstallMessageHandler(s.previous);
    const QMessageLogContext none;
    PassOn(s, s.repeats.End(), {}, none, {});
}

}  // namespace huewright
