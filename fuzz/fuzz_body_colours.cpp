// Drives the colour core the way a user can, in any order and with any input, and
// checks after every operation that all five attributes are consistent and hold what
// the operation promised.
//
// The input is read as a sequence of operations, each led by one byte:
//   byte % 3 == 0  commit:     attribute byte, channel byte, length byte (255: a 16-bit
//                              little-endian length follows), then that many text bytes
//   byte % 3 == 1  apply row:  attribute byte, then a 16-bit little-endian signed row
//   byte % 3 == 2  reset to defaults
// An operation cut short by the end of the input uses what there is.
//
// The expected state is worked out here from the documented rules, independently of
// the core: a decimal reader of the tests' own, hex digits by table, the tag by concatenation.
// Set HUEWRIGHT_FUZZ_QUIET to silence the operation count printed at exit.

#include "colour/body_colours.h"
#include "names/colour_catalogue.h"

#include "decimal_reading.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using namespace huewright;

namespace {

std::uint64_t operationsChecked = 0;

[[noreturn]] void Fail(const char *what, BodyAttribute attribute, std::string_view detail)
{
    std::fprintf(stderr, "invariant broken after operation %llu: %s (%s): \"%.*s\"\n",
                 static_cast<unsigned long long>(operationsChecked), what, TagName(attribute).data(),
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// --- the oracle's own reading of a channel text (support/decimal_reading.h) ---------

using Kind = testing::DecimalReading::Kind;
using Reading = testing::DecimalReading;
using testing::ReadDecimal;

// --- the model of what the state must be ---------------------------------------------

struct Channel {
    std::string text;
    int value;
};
using Attribute = std::array<Channel, 3>;
using Model = std::array<Attribute, 5>;

constexpr std::array<std::array<int, 3>, 5> kDefaults{
    {{255, 255, 255}, {0, 0, 0}, {0, 0, 255}, {255, 0, 0}, {64, 0, 64}}};

Attribute Written(std::array<int, 3> colour)
{
    Attribute attribute;
    for (std::size_t c = 0; c < 3; ++c)
        attribute[c] = {std::to_string(colour[c]), colour[c]};
    return attribute;
}

void ResetModel(Model &model)
{
    for (std::size_t a = 0; a < 5; ++a)
        model[a] = Written(kDefaults[a]);
}

std::string Pair(int value)
{
    constexpr char hex[] = "0123456789ABCDEF";
    return {hex[value / 16], hex[value % 16]};
}

void Check(const BodyColours &colours, const Model &model)
{
    std::array<std::string_view, 5> captions;
    for (BodyAttribute attribute : kBodyAttributes) {
        const ColourAttributeState &state = colours.state(attribute);
        const Attribute &expected = model[Index(attribute)];
        std::string code;
        std::int64_t preview = 0;
        for (ColourChannel channel : kColourChannels) {
            const Channel &want = expected[Index(channel)];
            const std::string &text = state.channelText(channel);
            const Reading reading = ReadDecimal(text);
            if (text != want.text)
                Fail("field text differs from what was committed", attribute, text);
            if (reading.kind != Kind::InRange || reading.value != want.value)
                Fail("field text does not read as its value from 0 to 255", attribute, text);
            if (state.hexPair(channel) != Pair(want.value))
                Fail("pair is not the two upper-case hex digits of the field", attribute, state.hexPair(channel));
            code += Pair(want.value);
            preview += want.value * (std::int64_t{1} << (8 * Index(channel)));
        }
        if (state.swatchCode != code)
            Fail("swatch code is not the three pairs", attribute, state.swatchCode);
        if (state.previewColour != preview)
            Fail("preview colour is not red + 256 * green + 65536 * blue", attribute,
                 std::to_string(state.previewColour));
        captions[Index(attribute)] = state.swatchCode;
    }
    const std::string tag = ComposeBodyTag(captions);
    const std::string expected = "<BODY BGCOLOR=\"#" + std::string(captions[0]) + "\" TEXT=\"#" +
                                 std::string(captions[1]) + "\" LINK=\"#" + std::string(captions[2]) + "\" ALINK=\"#" +
                                 std::string(captions[3]) + "\" VLINK=\"#" + std::string(captions[4]) + "\">";
    if (tag.size() != 86 || tag != expected)
        Fail("tag is not of the exact form", BodyAttribute::BGCOLOR, tag);
}

// --- reading operations from the input ------------------------------------------------

class Input {
public:
    Input(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return position_ == size_; }
    std::uint8_t Byte() { return empty() ? 0 : data_[position_++]; }
    std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | Byte() << 8); }
    std::string_view Text(std::size_t length)
    {
        const std::size_t take = std::min(length, size_ - position_);
        const std::string_view text(reinterpret_cast<const char *>(data_ + position_), take);
        position_ += take;
        return text;
    }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

BodyAttribute AttributeFrom(std::uint8_t byte) { return kBodyAttributes[byte % kBodyAttributes.size()]; }

// Each operation returns the attributes it must have refreshed, in order.
using Refreshes = std::vector<BodyAttribute>;

Refreshes Commit(BodyColours &colours, Model &model, Input &input)
{
    const BodyAttribute attribute = AttributeFrom(input.Byte());
    const ColourChannel channel = kColourChannels[input.Byte() % kColourChannels.size()];
    std::size_t length = input.Byte();
    if (length == 255)
        length = input.Word();
    const std::string_view text = input.Text(length);

    Channel &want = model[Index(attribute)][Index(channel)];
    switch (const Reading reading = ReadDecimal(text); reading.kind) {
    case Kind::InRange:
        want = {std::string(text), reading.value};
        break;
    case Kind::AboveMax:
        want = {"255", 255};
        break;
    case Kind::BelowZero:
        want = {"0", 0};
        break;
    case Kind::NotANumber:
        want.text = std::to_string(want.value);
        break;
    }
    colours.CommitChannel(attribute, channel, text);
    return {attribute};
}

Refreshes ApplyRow(BodyColours &colours, Model &model, Input &input)
{
    const BodyAttribute attribute = AttributeFrom(input.Byte());
    const int row = static_cast<std::int16_t>(input.Word());
    const bool applies = row >= 0 && row < static_cast<int>(ColourCatalogue::kRows);
    ApplyNamedColour(colours, attribute, row);
    if (!applies)
        return {};
    Attribute &want = model[Index(attribute)];
    if (row == 0) {
        want = Written(kDefaults[Index(attribute)]);
    } else {
        const NamedColour &named = kNamedColours[static_cast<std::size_t>(row - 1)];
        want = Written({named.red, named.green, named.blue});
        if (named.text == "Aqua *")  // the one row that writes its red as "00"
            want[0].text = "00";
    }
    return {attribute};
}

Refreshes Reset(BodyColours &colours, Model &model)
{
    ResetModel(model);
    colours.SetDefaults();
    return {BodyAttribute::ALINK, BodyAttribute::BGCOLOR, BodyAttribute::LINK, BodyAttribute::TEXT,
            BodyAttribute::VLINK};
}

// With -jobs, libFuzzer's first process runs no input itself: it starts the jobs (in as
// many workers as -workers says, or half the cores, at most -jobs) and shows each one's
// log, whose last line is that job's count. A count of its own would be a false 0.
bool RunsOnlyJobs(int argc, char **argv)
{
    long jobs = 0;
    long workers = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("-jobs="))
            jobs = std::strtol(argv[i] + 6, nullptr, 10);
        else if (argument.starts_with("-workers="))
            workers = std::strtol(argv[i] + 9, nullptr, 10);
    }
    if (jobs > 0 && workers == 0)
        workers = std::min<long>(std::thread::hardware_concurrency() / 2, jobs);
    return jobs > 0 && workers > 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (std::getenv("HUEWRIGHT_FUZZ_QUIET") == nullptr && !RunsOnlyJobs(*argc, *argv))
        std::atexit([] {
            std::fprintf(stderr, "fuzz_body_colours: %llu operations checked\n",
                         static_cast<unsigned long long>(operationsChecked));
        });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    BodyColours colours;
    std::vector<BodyAttribute> refreshed;
    colours.setRefreshListener([&refreshed](BodyAttribute attribute) { refreshed.push_back(attribute); });
    Model model;
    ResetModel(model);
    colours.SetDefaults();  // as the window does at start-up

    Input input(data, size);
    while (!input.empty()) {
        refreshed.clear();
        Refreshes expected;
        switch (input.Byte() % 3) {
        case 0:
            expected = Commit(colours, model, input);
            break;
        case 1:
            expected = ApplyRow(colours, model, input);
            break;
        default:
            expected = Reset(colours, model);
            break;
        }
        ++operationsChecked;
        if (refreshed != expected)
            Fail("refresh notices differ from the operation's",
                 expected.empty() ? BodyAttribute::BGCOLOR : expected.front(), "");
        Check(colours, model);
    }
    return 0;
}
