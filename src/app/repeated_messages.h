#pragma once

// Qt's messages, each kind said once however often it comes. Another program can make
// Qt warn without end (a clipboard owner that offers 60 000 targets with no names makes
// every paste warn 60 000 times, once for each): the user's log should not fill
// because of it. A message is said whole the first time its kind comes; its kind is
// its type, its category and its text with every number in it taken for any number
// ("atomName: bad atom 520093697" is of the kind of "atomName: bad atom 520093696").
// Later messages of a kind heard lately are counted instead, and the count is said
// as one line of that kind ("... (and 59999 more like it)"): while they keep coming,
// at most once a second; when the kind is no longer one of the last kinds heard; and
// at the end. A message of a kind said more than a second before, with nothing
// counted since, is said whole again. Fatal messages are always said at once.

#include <QtGlobal>

#include <chrono>
#include <cstddef>
#include <list>
#include <string>
#include <vector>

namespace huewright {

// The rule above, over messages as plain values.
class MessageRepeats {
public:
    using Clock = std::chrono::steady_clock;

    struct Message {
        QtMsgType type = QtWarningMsg;
        std::string category;
        std::string text;
        friend bool operator==(const Message &, const Message &) = default;
    };

    static constexpr std::size_t kRecentKinds = 16;
    static constexpr Clock::duration kInterval = std::chrono::seconds(1);

    // What to say, in order, now that this message has come.
    std::vector<Message> Hear(const Message &message, Clock::time_point now);

    // The counts not yet said; afterwards every kind is new again.
    std::vector<Message> End();

private:
    struct Kind {
        QtMsgType type;
        std::string category;
        std::size_t shape;        // a hash of the text with its numbers taken out
        std::size_t length;       // the length of that text
        std::string first;        // the text said whole last (cut short where long)
        std::size_t counted = 0;  // heard since, not said
        Clock::time_point said;   // when a line of this kind was last said
    };
    static Message CountOf(const Kind &kind);

    std::list<Kind> recent_;  // the one heard longest ago first
};

// Puts the rule between Qt's messages and the handler that was installed before.
class RepeatedMessages {
public:
    RepeatedMessages();   // begins
    ~RepeatedMessages();  // End(), where it was not called
    RepeatedMessages(const RepeatedMessages &) = delete;
    RepeatedMessages &operator=(const RepeatedMessages &) = delete;

    // Says the counts not yet said and hands the messages back to the handler before.
    void End();
};

}  // namespace huewright
