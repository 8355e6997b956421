// Writes the About window's picture: the word "Tagora" in raised grey letters on a
// 192-grey ground, as a 100 x 42 pixel, 4-bit Windows bitmap with a 16-grey palette.
//
// Usage: huewright_make_about_picture OUTPUT.bmp
//
// The letters come from the small geometric font below, not from a system font, and
// everything is integer arithmetic, so the file is the same byte for byte on every
// machine and compiler; tst_pictures checks that against the committed copy.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ios>
#include <vector>

namespace {

constexpr int kWidth = 100;
constexpr int kHeight = 42;

// Each pixel is drawn from kSub x kSub samples, which smooths the round letters.
constexpr int kSub = 8;
constexpr int kSampleWidth = kWidth * kSub;
constexpr int kSampleHeight = kHeight * kSub;

// ---- Palette ------------------------------------------------------------------------

constexpr int kShades = 14;  // 107 to 214 in even steps
constexpr int kDarkest = 107;
constexpr int kLightest = 214;
constexpr int kGround = 192;
constexpr int kWhite = 255;

// Entries 0 to 13 are the even shades, 14 is the ground grey, 15 is white.
constexpr std::array<int, 16> MakePalette()
{
    std::array<int, 16> grey{};
    for (int i = 0; i < kShades; ++i) {
        const int span = (kLightest - kDarkest) * i;
        grey[i] = kDarkest + (span + (kShades - 1) / 2) / (kShades - 1);  // rounded
    }
    grey[kShades] = kGround;
    grey[kShades + 1] = kWhite;
    return grey;
}
constexpr std::array<int, 16> kPalette = MakePalette();

// The palette entry nearest to a grey level; the lower index wins a tie.
int NearestEntry(int grey)
{
    int best = 0;
    for (int i = 1; i < int(kPalette.size()); ++i) {
        if (std::abs(kPalette[i] - grey) < std::abs(kPalette[best] - grey))
            best = i;
    }
    return best;
}

// ---- Letters ------------------------------------------------------------------------

// Glyph geometry is given in half pixels. A sample (i, j) sits at the centre of its
// cell; in "fine" units of 1/(2 * kSub) pixel that is (2i + 1, 2j + 1), so one half
// pixel is kSub fine units and every test below is exact integer arithmetic.
struct Fine {
    std::int64_t x, y;
};

constexpr std::int64_t Half(int halfPixels) { return std::int64_t(halfPixels) * kSub; }

bool InRect(Fine p, int x0, int y0, int x1, int y1)
{
    return p.x >= Half(x0) && p.x < Half(x1) && p.y >= Half(y0) && p.y < Half(y1);
}

bool InEllipse(Fine p, int cx, int cy, int rx, int ry)
{
    const std::int64_t dx = p.x - Half(cx), dy = p.y - Half(cy);
    const std::int64_t a = Half(rx), b = Half(ry);
    return dx * dx * b * b + dy * dy * a * a <= a * a * b * b;
}

// An elliptical ring: the outer ellipse less the inner one, both about one centre.
bool InRing(Fine p, int cx, int cy, int rxOuter, int ryOuter, int rxInner, int ryInner)
{
    return InEllipse(p, cx, cy, rxOuter, ryOuter) && !InEllipse(p, cx, cy, rxInner, ryInner);
}

// Vertical metrics, half pixels from the top.
constexpr int kCapTop = 3;
constexpr int kXTop = 22;
constexpr int kBaseline = 64;
constexpr int kDescent = 81;

// The round bowl shared by a, g and o; the width of every upright stroke; the
// thickness of the g's hook and the r's shoulder where they run level.
constexpr int kBowlRx = 16;
constexpr int kBowlRy = (kBaseline - kXTop) / 2;
constexpr int kBowlCy = kXTop + kBowlRy;
constexpr int kCounterRx = 5;
constexpr int kCounterRy = 12;
constexpr int kStem = 12;
constexpr int kArch = 9;

bool Bowl(Fine p, int left) { return InRing(p, left + kBowlRx, kBowlCy, kBowlRx, kBowlRy, kCounterRx, kCounterRy); }

bool LetterT(Fine p, int left)
{
    constexpr int kBarWidth = 42, kBarHeight = 12, kStemWidth = 13;
    const int stemLeft = left + (kBarWidth - kStemWidth) / 2;
    return InRect(p, left, kCapTop, left + kBarWidth, kCapTop + kBarHeight) ||
           InRect(p, stemLeft, kCapTop, stemLeft + kStemWidth, kBaseline);
}

// A single-storey a: the bowl with a stem on its right.
bool LetterA(Fine p, int left)
{
    const int right = left + 2 * kBowlRx;
    return Bowl(p, left) || InRect(p, right - kStem, kXTop, right, kBaseline);
}

// The a's shape with its stem carried below the baseline into a hook.
bool LetterG(Fine p, int left)
{
    constexpr int kHookCy = kBaseline + 1;
    const int cx = left + kBowlRx, right = left + 2 * kBowlRx;
    const bool hook = p.y >= Half(kHookCy) && p.x >= Half(left + 2) &&
                      InRing(p, cx, kHookCy, kBowlRx, kDescent - kHookCy, kBowlRx - kStem, kDescent - kHookCy - kArch);
    return Bowl(p, left) || InRect(p, right - kStem, kXTop, right, kHookCy + 1) || hook;
}

bool LetterO(Fine p, int left) { return Bowl(p, left); }

// A stem with a shoulder arching to the right and ending in a flat cut.
bool LetterR(Fine p, int left)
{
    constexpr int kArmReach = 23;
    const int cx = left + kArmReach, cy = kBowlCy + 2;
    const bool shoulder = p.y < Half(cy) && p.x >= Half(left) && p.x < Half(left + kArmReach + 1) &&
                          InRing(p, cx, cy, kArmReach, cy - kXTop, kArmReach - kStem, cy - kXTop - kArch);
    return InRect(p, left, kXTop, left + kStem, kBaseline) || shoulder;
}

struct Placed {
    bool (*glyph)(Fine, int);
    int left;  // half pixels
};

// "Tagora", kerned: the a tucks under the T's bar and the r's arm over the last a.
constexpr std::array<Placed, 6> kWord{{
    {LetterT, 2},
    {LetterA, 35},
    {LetterG, 70},
    {LetterO, 105},
    {LetterR, 140},
    {LetterA, 160},
}};

bool InWord(Fine p)
{
    return std::any_of(kWord.begin(), kWord.end(), [p](const Placed &placed) { return placed.glyph(p, placed.left); });
}

// ---- Relief -------------------------------------------------------------------------

// The height of the relief is a chamfer distance from the nearest sample outside the
// letters: 5 for a straight step and 7 for a diagonal one (close to 1 : sqrt 2), in
// integers so that no floating-point rounding can vary between machines.
constexpr int kOrtho = 5;
constexpr int kDiagonal = 7;
constexpr int kBevel = 12 * kOrtho;  // the sloped rim is 1.5 pixels wide

using Field = std::vector<int>;

int At(const Field &field, int x, int y)
{
    if (x < 0 || y < 0 || x >= kSampleWidth || y >= kSampleHeight)
        return 0;
    return field[std::size_t(y) * kSampleWidth + std::size_t(x)];
}

Field DistanceInside(const std::vector<bool> &inside)
{
    constexpr int kFar = 1 << 28;
    Field d(inside.size());
    for (std::size_t i = 0; i < inside.size(); ++i)
        d[i] = inside[i] ? kFar : 0;
    auto relax = [&d](int x, int y, int dx, int dy, int w) {
        int &here = d[std::size_t(y) * kSampleWidth + std::size_t(x)];
        here = std::min(here, At(d, x + dx, y + dy) + w);
    };
    for (int y = 0; y < kSampleHeight; ++y)
        for (int x = 0; x < kSampleWidth; ++x) {
            relax(x, y, -1, 0, kOrtho);
            relax(x, y, 0, -1, kOrtho);
            relax(x, y, -1, -1, kDiagonal);
            relax(x, y, 1, -1, kDiagonal);
        }
    for (int y = kSampleHeight - 1; y >= 0; --y)
        for (int x = kSampleWidth - 1; x >= 0; --x) {
            relax(x, y, 1, 0, kOrtho);
            relax(x, y, 0, 1, kOrtho);
            relax(x, y, 1, 1, kDiagonal);
            relax(x, y, -1, 1, kDiagonal);
        }
    return d;
}

// Light falls from the top left: a rim rising to the right or downwards faces it.
constexpr int kFace = 206;                    // the letters' flat top
constexpr int kLit = 255;                     // a rim facing the light squarely
constexpr int kShaded = 60;                   // a rim facing away; below the palette, so it deepens fast
constexpr int kReach = 2;                     // samples each side for the slope
constexpr int kSquare = 2 * kReach * kOrtho;  // slope across a straight rim

int SampleGrey(const Field &height, int x, int y)
{
    const int slope =
        At(height, x + kReach, y) - At(height, x - kReach, y) + At(height, x, y + kReach) - At(height, x, y - kReach);
    const int grey =
        slope >= 0 ? kFace + slope * (kLit - kFace) / kSquare : kFace + slope * (kFace - kShaded) / kSquare;
    return std::clamp(grey, kDarkest, kWhite);
}

std::vector<std::uint8_t> DrawPicture()
{
    std::vector<bool> inside(std::size_t(kSampleWidth) * kSampleHeight);
    for (int y = 0; y < kSampleHeight; ++y)
        for (int x = 0; x < kSampleWidth; ++x)
            inside[std::size_t(y) * kSampleWidth + std::size_t(x)] = InWord({2 * x + 1, 2 * y + 1});

    Field height = DistanceInside(inside);
    for (int &h : height)
        h = std::min(h, kBevel);

    std::vector<std::uint8_t> pixels(std::size_t(kWidth) * kHeight);
    for (int py = 0; py < kHeight; ++py)
        for (int px = 0; px < kWidth; ++px) {
            int sum = 0;
            for (int sy = py * kSub; sy < (py + 1) * kSub; ++sy)
                for (int sx = px * kSub; sx < (px + 1) * kSub; ++sx)
                    sum +=
                        inside[std::size_t(sy) * kSampleWidth + std::size_t(sx)] ? SampleGrey(height, sx, sy) : kGround;
            constexpr int kSamples = kSub * kSub;
            pixels[std::size_t(py) * kWidth + std::size_t(px)] =
                std::uint8_t(NearestEntry((sum + kSamples / 2) / kSamples));
        }
    return pixels;
}

// ---- Bitmap file --------------------------------------------------------------------

void Put16(std::vector<std::uint8_t> &out, unsigned value)
{
    out.push_back(std::uint8_t(value & 0xFF));
    out.push_back(std::uint8_t((value >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t> &out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A bottom-up, uncompressed 4-bit BMP with a BITMAPINFOHEADER; two pixels to a byte,
// the left one in the high half, each row padded to a multiple of four bytes.
std::vector<std::uint8_t> EncodeBmp(const std::vector<std::uint8_t> &pixels)
{
    constexpr std::uint32_t kRowBytes = (kWidth * 4 + 31) / 32 * 4;
    constexpr std::uint32_t kImageBytes = kRowBytes * kHeight;
    constexpr std::uint32_t kHeaderBytes = 14 + 40 + 4 * 16;
    constexpr std::uint32_t kPixelsPerMetre = 3780;  // 96 dots per inch

    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, kHeaderBytes + kImageBytes);
    Put32(out, 0);  // reserved
    Put32(out, kHeaderBytes);

    Put32(out, 40);  // BITMAPINFOHEADER
    Put32(out, kWidth);
    Put32(out, kHeight);
    Put16(out, 1);  // planes
    Put16(out, 4);  // bits per pixel
    Put32(out, 0);  // BI_RGB, uncompressed
    Put32(out, kImageBytes);
    Put32(out, kPixelsPerMetre);
    Put32(out, kPixelsPerMetre);
    Put32(out, 16);  // colours used
    Put32(out, 0);   // all colours important

    for (int grey : kPalette) {
        for (int channel = 0; channel < 3; ++channel)  // blue, green, red
            out.push_back(std::uint8_t(grey));
        out.push_back(0);
    }

    for (int y = kHeight - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < kWidth; x += 2) {
            const std::uint8_t left = pixels[std::size_t(y) * kWidth + std::size_t(x)];
            const std::uint8_t right = x + 1 < kWidth ? pixels[std::size_t(y) * kWidth + std::size_t(x) + 1] : 0;
            out.push_back(std::uint8_t(left << 4 | right));
        }
        out.resize(rowStart + kRowBytes, 0);
    }
    return out;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.bmp\n", argc > 0 ? argv[0] : "make_about_picture");
        return 2;
    }
    const std::vector<std::uint8_t> file = EncodeBmp(DrawPicture());
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(file.data()), std::streamsize(file.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
