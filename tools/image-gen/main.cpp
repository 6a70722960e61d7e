// Paints the game's built-in pictures and their colour table and writes them
// as C++ source. Everything is computed with integer hashing and plain
// arithmetic (no random generator, no transcendental functions), so every
// run on every machine writes the same bytes.
//
//   duvo-image-gen OUT.cpp
#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "image/BoardArt.h"
#include "image/File.h"

namespace {

constexpr int kBoardWidth = 367;
constexpr int kBoardHeight = 368;
constexpr int kBoardPitch = 368;
constexpr int kCell = 19;
constexpr int kGridX0 = kGridLineX0;
constexpr int kGridY0 = kGridLineY0;
constexpr int kLines = 19;
constexpr int kSprite = 20;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(const Rgb& a, double f) {
    return {a.r * f, a.g * f, a.b * f};
}

double Clamp(double v, double lo, double hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

double Smooth(double e0, double e1, double x) {
    const double t = Clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// ---- Noise ---------------------------------------------------------------

std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                      static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

double Lattice(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    return (Hash(x, y, seed) & 0xFFFFFF) / double(0x1000000);
}

// Value noise in [0, 1) with smooth interpolation.
double Noise(double x, double y, std::uint32_t seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    const double tx = x - fx, ty = y - fy;
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
    const double c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

double Fbm(double x, double y, std::uint32_t seed, int octaves) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * Noise(x, y, seed + 101 * i);
        norm += amp;
        amp *= 0.5;
        x *= 2.03;
        y *= 2.03;
    }
    return sum / norm;
}

// ---- Palette ---------------------------------------------------------------

int Snap(double c) {
    const int k = static_cast<int>(std::lround((Clamp(c, 3, 255) - 3) / 4));
    return 4 * std::clamp(k, 0, 63) + 3;
}

struct Entry {
    int r, g, b;
};

int Distance(const Entry& e, const Rgb& c) {
    const double dr = e.r - c.r, dg = e.g - c.g, db = e.b - c.b;
    // Weighted towards green, as the eye is.
    return static_cast<int>(3 * dr * dr + 4 * dg * dg + 2 * db * db);
}

// Fixed by the game: the transparent index, the stone greys and white.
const std::array<Entry, 34> kGreyEnd = {{
    {27, 19, 19},    {151, 143, 143}, {183, 175, 175}, {191, 183, 183}, {247, 247, 247},
    {239, 239, 239}, {231, 231, 231}, {223, 223, 223}, {215, 215, 215}, {207, 207, 207},
    {199, 199, 199}, {191, 191, 191}, {183, 183, 183}, {175, 175, 175}, {167, 167, 167},
    {159, 159, 159}, {151, 151, 151}, {143, 143, 143}, {135, 135, 135}, {123, 123, 123},
    {115, 115, 115}, {107, 107, 107}, {99, 99, 99},    {91, 91, 91},    {83, 83, 83},
    {75, 75, 75},    {67, 67, 67},    {59, 59, 59},    {43, 43, 43},    {35, 35, 35},
    {27, 27, 27},    {19, 19, 19},    {11, 11, 11},    {255, 255, 255},
}};

// Wood entries that keep their place whatever the clustering finds.
const std::map<int, Entry> kFixedWood = {
    {1, {51, 51, 35}},  // the grid lines and star points
    {3, {135, 135, 123}},
    {43, {239, 223, 199}},
    {102, {207, 159, 115}},
};

constexpr int kGridIndex = kGridColourIndex;

struct Palette {
    std::array<Entry, 256> e{};

    int Nearest(const Rgb& c, int first, int last) const {
        int best = first, bestD = Distance(e[first], c);
        for (int i = first + 1; i <= last; ++i) {
            const int d = Distance(e[i], c);
            if (d < bestD) {
                best = i;
                bestD = d;
            }
        }
        return best;
    }
};

// Fills the free wood entries with the centres of a weighted k-means over
// the colours that the pictures want, so the palette spends its entries
// where the pixels are.
void ClusterWood(Palette& pal, const std::vector<std::pair<Rgb, double>>& samples) {
    std::vector<int> free;
    for (int i = 1; i <= 221; ++i) {
        if (!kFixedWood.count(i)) {
            free.push_back(i);
        }
    }
    // Start from weighted quantiles of lightness.
    std::vector<std::pair<Rgb, double>> sorted = samples;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.first.r + a.first.g + a.first.b < b.first.r + b.first.g + b.first.b;
    });
    double total = 0;
    for (const auto& s : sorted) {
        total += s.second;
    }
    std::vector<Rgb> centres;
    {
        double acc = 0;
        std::size_t k = 0;
        for (const auto& s : sorted) {
            acc += s.second;
            while (k < free.size() && acc >= total * (k + 0.5) / free.size()) {
                centres.push_back(s.first);
                ++k;
            }
        }
        while (centres.size() < free.size()) {
            centres.push_back(sorted.back().first);
        }
    }
    for (int iter = 0; iter < 24; ++iter) {
        std::vector<Rgb> sum(centres.size());
        std::vector<double> weight(centres.size(), 0.0);
        for (const auto& s : samples) {
            std::size_t best = 0;
            double bestD = 1e300;
            for (std::size_t c = 0; c < centres.size(); ++c) {
                const double dr = centres[c].r - s.first.r, dg = centres[c].g - s.first.g,
                             db = centres[c].b - s.first.b;
                const double d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                if (d < bestD) {
                    bestD = d;
                    best = c;
                }
            }
            sum[best].r += s.first.r * s.second;
            sum[best].g += s.first.g * s.second;
            sum[best].b += s.first.b * s.second;
            weight[best] += s.second;
        }
        for (std::size_t c = 0; c < centres.size(); ++c) {
            if (weight[c] > 0) {
                centres[c] = Scale(sum[c], 1.0 / weight[c]);
            }
        }
    }
    // Sorted from dark to light, so the table reads as a ramp.
    std::stable_sort(centres.begin(), centres.end(),
                     [](const Rgb& a, const Rgb& b) { return a.r + a.g + a.b < b.r + b.g + b.b; });
    for (std::size_t k = 0; k < free.size(); ++k) {
        pal.e[free[k]] = {Snap(centres[k].r), Snap(centres[k].g), Snap(centres[k].b)};
    }
}

// ---- Board -------------------------------------------------------------

const Rgb kLineColour{51, 51, 35};

Rgb WoodAt(double x, double y) {
    // Flat-sawn grain: growth rings as arcs around a heart far below the
    // board, bent by slow noise. Each ring is a soft early-wood band ending
    // in a thin dark late-wood line; fine fibres run along the grain.
    const double warp = (Fbm(x * 0.005, y * 0.0035, 11, 4) - 0.5) * 90;
    const double hx = x - 170 + warp * 0.5, hy = y - 1300;
    const double radius = std::sqrt(hx * hx * 1.6 + hy * hy) + warp;
    // Rings of uneven width: the phase runs faster in some years.
    const double years = radius / 7.0 + Fbm(radius * 0.05, 0.5, 23, 3) * 6 +
                         (Fbm(x * 0.015, y * 0.03, 29, 2) - 0.5) * 0.9;
    double phase = years - std::floor(years);
    const double strength = 0.55 + 0.45 * Noise(std::floor(years) * 0.7, 3.5, 31);
    const double late = Smooth(0.55, 0.88, phase) * (1 - Smooth(0.9, 0.98, phase)) * strength;
    const double fibres = Fbm(x * 0.08, y * 1.1, 37, 3);
    const double pores = Noise(x * 0.7, y * 4.0, 41);
    const double tone = Fbm(x * 0.004, y * 0.006, 53, 3);

    const Rgb light{238, 200, 136};
    const Rgb mid{222, 174, 108};
    const Rgb dark{186, 126, 66};
    Rgb c = Mix(light, mid, Clamp(0.3 + (tone - 0.5) * 1.6 + late * 0.25, 0, 1));
    c = Mix(c, dark, Clamp(late * 0.62 + (fibres - 0.5) * 0.32 + (pores - 0.5) * 0.12, 0, 1));
    return c;
}

// Bevelled rim: light catches the top and left edges.
Rgb Rim(const Rgb& c, int x, int y) {
    const int fromLeft = x, fromTop = y - 1;  // row 0 belongs to no board
    const int fromRight = kBoardWidth - 1 - x, fromBottom = kBoardHeight - 1 - y;
    const int edge = std::min(std::min(fromLeft, fromTop), std::min(fromRight, fromBottom));
    Rgb out = c;
    if (edge <= 2) {
        const bool lit =
            (fromLeft == edge || fromTop == edge) && fromRight != edge && fromBottom != edge;
        const double f = edge == 0 ? 0.28 : edge == 1 ? 0.16 : 0.06;
        out = lit ? Mix(c, Rgb{250, 228, 180}, f) : Scale(c, 1 - f);
    }
    // Slight darkening towards the rim.
    const double d = std::min(std::min(fromLeft, fromRight), std::min(fromTop, fromBottom));
    return Scale(out, 0.94 + 0.06 * Smooth(0, 40, d));
}

bool IsStar(int k) {
    return std::find(std::begin(kStarLines), std::end(kStarLines), k) != std::end(kStarLines);
}

struct BoardPicture {
    std::vector<Rgb> rgb;   // top-down, kBoardWidth x kBoardHeight
    std::vector<int> kind;  // 0 wood, 1 grid line
};

BoardPicture PaintBoard() {
    BoardPicture p;
    p.rgb.resize(kBoardWidth * kBoardHeight);
    p.kind.assign(kBoardWidth * kBoardHeight, 0);
    for (int y = 1; y < kBoardHeight; ++y) {
        for (int x = 0; x < kBoardWidth; ++x) {
            p.rgb[y * kBoardWidth + x] = Rim(WoodAt(x, y), x, y);
        }
    }
    const int gridEnd = kGridX0 + (kLines - 1) * kCell;
    const int gridEndY = kGridY0 + (kLines - 1) * kCell;
    for (int k = 0; k < kLines; ++k) {
        const int gx = kGridX0 + k * kCell, gy = kGridY0 + k * kCell;
        for (int t = kGridY0; t <= gridEndY; ++t) {
            p.kind[t * kBoardWidth + gx] = 1;
        }
        for (int t = kGridX0; t <= gridEnd; ++t) {
            p.kind[gy * kBoardWidth + t] = 1;
        }
    }
    // Star points: discs of radius 2.9 around the crossings, smoothed at
    // their rim by 8 x 8 samples a pixel.
    for (int cy = 0; cy < kLines; ++cy) {
        for (int cx = 0; cx < kLines; ++cx) {
            if (!IsStar(cx) || !IsStar(cy)) {
                continue;
            }
            const double ox = kGridX0 + cx * kCell + 0.5, oy = kGridY0 + cy * kCell + 0.5;
            for (int y = int(oy) - 4; y <= int(oy) + 4; ++y) {
                for (int x = int(ox) - 4; x <= int(ox) + 4; ++x) {
                    int inside = 0;
                    for (int sy = 0; sy < 8; ++sy) {
                        for (int sx = 0; sx < 8; ++sx) {
                            const double dx = x + (sx + 0.5) / 8 - ox, dy = y + (sy + 0.5) / 8 - oy;
                            inside += dx * dx + dy * dy <= kStarRadius * kStarRadius;
                        }
                    }
                    const int i = y * kBoardWidth + x;
                    if (inside == 64) {
                        p.kind[i] = 1;
                    } else if (inside > 0 && p.kind[i] == 0) {
                        p.rgb[i] = Mix(p.rgb[i], kLineColour, inside / 64.0);
                    }
                }
            }
        }
    }
    return p;
}

Rgb MeanWood(const BoardPicture& p) {
    Rgb sum;
    int n = 0;
    for (int y = 30; y < 330; ++y) {
        for (int x = 30; x < 330; ++x) {
            if (p.kind[y * kBoardWidth + x] == 0) {
                const Rgb& c = p.rgb[y * kBoardWidth + x];
                sum.r += c.r;
                sum.g += c.g;
                sum.b += c.b;
                ++n;
            }
        }
    }
    return Scale(sum, 1.0 / n);
}

// ---- Stones ------------------------------------------------------------

// One sprite pixel before it is given an index: the colour it wants and how
// much of it is stone (1 inside, 0 outside) or shadow.
struct StonePixel {
    Rgb colour;
    double cover = 0;   // stone coverage
    double shadow = 0;  // shadow strength where not stone
};

// The disc is centred on the grid crossing that the game's sprite position
// puts at sprite pixel (centreX, 11): column 10 for black (x = 19c + 2),
// 9 for white (x = 19c + 3).
std::vector<StonePixel> PaintStone(bool white, const Rgb& wood) {
    const double cx = (white ? 9 : 10) + 0.5, cy = 11 + 0.5;
    std::vector<StonePixel> px(kSprite * kSprite);
    for (int y = 0; y < kSprite; ++y) {
        for (int x = 0; x < kSprite; ++x) {
            constexpr int kSamples = 8;
            Rgb sum;
            int inside = 0;
            double shadow = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double px0 = x + (sx + 0.5) / kSamples, py0 = y + (sy + 0.5) / kSamples;
                    const StoneShade shade = ShadeStone(white, px0 - cx, py0 - cy);
                    if (!shade.inside) {
                        shadow += shade.shadow;
                        continue;
                    }
                    sum.r += shade.grey;
                    sum.g += shade.grey;
                    sum.b += shade.grey;
                    ++inside;
                }
            }
            StonePixel& p = px[y * kSprite + x];
            p.cover = inside / double(kSamples * kSamples);
            p.shadow = shadow / (kSamples * kSamples) * kStoneShadow;
            const Rgb stone = inside ? Scale(sum, 1.0 / inside) : Rgb{};
            const Rgb ground = Scale(wood, 1 - p.shadow);
            p.colour = inside ? Mix(ground, stone, p.cover) : ground;
        }
    }
    return px;
}

std::vector<unsigned char> IndexStone(const std::vector<StonePixel>& px, bool white,
                                      const Palette& pal) {
    std::vector<unsigned char> out(kSprite * kSprite, 0);
    for (int y = 1; y < kSprite - 1; ++y) {
        for (int x = 0; x < kSprite; ++x) {
            const StonePixel& p = px[y * kSprite + x];
            int index = 0;
            if (p.cover >= 0.97) {
                // Inside the disc only the grey end of the table.
                index = white ? pal.Nearest(p.colour, 223, 240) : pal.Nearest(p.colour, 222, 254);
                if (white && Distance(pal.e[255], p.colour) < Distance(pal.e[index], p.colour)) {
                    index = 255;
                }
            } else if (p.cover > 0.04 || p.shadow > 0.06) {
                index = pal.Nearest(p.colour, 1, 255);
            }
            out[y * kSprite + x] = static_cast<unsigned char>(index);
        }
    }
    // The top row is never drawn; it holds a few stray bytes all the same,
    // as the game's sprites always have.
    out[0] = white ? 255 : 254;
    out[kSprite - 1] = white ? 255 : 254;
    return out;
}

// ---- Output ------------------------------------------------------------

void WriteArray(std::string& out, const char* name, const char* size,
                const std::vector<unsigned char>& bytes) {
    out += std::string("\nconst unsigned char ") + name + "[" + size + "] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out += (i % 24 == 0 ? "\n    " : "") + std::to_string(bytes[i]) + ",";
    }
    out += "\n};\n";
}

std::vector<unsigned char> RawBlock(int width, int height, const std::vector<unsigned char>& data) {
    std::vector<unsigned char> raw(4 + data.size());
    raw[0] = static_cast<unsigned char>(height & 0xFF);
    raw[1] = static_cast<unsigned char>(height >> 8);
    raw[2] = static_cast<unsigned char>(width & 0xFF);
    raw[3] = static_cast<unsigned char>(width >> 8);
    std::copy(data.begin(), data.end(), raw.begin() + 4);
    return raw;
}

}  // namespace

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    CLI::App app{"Writes the built-in board and stone pictures as C++ source."};
    std::string outName;
    app.add_option("OUT", outName, "the source file to write (image/BuiltinImages.cpp)")
        ->required();
    CLI11_PARSE(app, argc, argv);

    Palette pal;
    pal.e[0] = {3, 3, 3};
    for (std::size_t i = 0; i < kGreyEnd.size(); ++i) {
        pal.e[222 + i] = kGreyEnd[i];
    }
    for (const auto& [i, e] : kFixedWood) {
        pal.e[i] = e;
    }

    const BoardPicture board = PaintBoard();
    const Rgb wood = MeanWood(board);
    const auto black = PaintStone(false, wood);
    const auto white = PaintStone(true, wood);

    // The colours the pictures want, counted at 4k + 3 precision.
    std::map<std::array<int, 3>, double> wanted;
    for (int i = kBoardWidth; i < kBoardWidth * kBoardHeight; ++i) {
        if (board.kind[i] == 0) {
            const Rgb& c = board.rgb[i];
            wanted[{Snap(c.r), Snap(c.g), Snap(c.b)}] += 1;
        }
    }
    for (const auto* stone : {&black, &white}) {
        for (const StonePixel& p : *stone) {
            if (p.cover < 0.97 && (p.cover > 0.04 || p.shadow > 0.06)) {
                // Few pixels, seen around every stone: give them weight.
                wanted[{Snap(p.colour.r), Snap(p.colour.g), Snap(p.colour.b)}] += 400;
            }
        }
    }
    std::vector<std::pair<Rgb, double>> samples;
    for (const auto& [c, w] : wanted) {
        samples.push_back({Rgb{double(c[0]), double(c[1]), double(c[2])}, w});
    }
    ClusterWood(pal, samples);

    // Board pixel block: bottom-up rows of 368 bytes, the top row and the
    // byte after each row left 0.
    std::vector<unsigned char> block(kBoardPitch * kBoardHeight, 0);
    for (int y = 1; y < kBoardHeight; ++y) {
        for (int x = 0; x < kBoardWidth; ++x) {
            const int i = y * kBoardWidth + x;
            const int index = board.kind[i] == 1 ? kGridIndex : pal.Nearest(board.rgb[i], 1, 221);
            block[(kBoardHeight - 1 - y) * kBoardPitch + x] = static_cast<unsigned char>(index);
        }
    }
    // The loader places run i of 367 bytes at (367 - i) x 367 of the block:
    // the stored data is the block's first 368 x 367 bytes, last run first.
    std::vector<unsigned char> boardData;
    for (int i = 0; i < kBoardHeight; ++i) {
        const auto from = block.begin() + (kBoardHeight - 1 - i) * kBoardWidth;
        boardData.insert(boardData.end(), from, from + kBoardWidth);
    }

    // Sprites are 20 wide, so their runs are rows: top row first.
    const auto blackIdx = IndexStone(black, false, pal);
    const auto whiteIdx = IndexStone(white, true, pal);

    std::vector<unsigned char> palette;
    for (const Entry& e : pal.e) {
        palette.push_back(static_cast<unsigned char>(e.r));
        palette.push_back(static_cast<unsigned char>(e.g));
        palette.push_back(static_cast<unsigned char>(e.b));
    }

    std::string out =
        "// Written by tools/image-gen (duvo-image-gen); edit the generator, not this file.\n"
        "// clang-format off\n"
        "#include \"image/BuiltinImages.h\"\n"
        "#include \"image/Resources.h\"\n";
    WriteArray(out, "g_boardPalette", "768", palette);
    WriteArray(out, "g_rawBoard", "kRawBoardSize", RawBlock(kBoardWidth, kBoardHeight, boardData));
    WriteArray(out, "g_rawWhiteStone", "kRawStoneSize", RawBlock(kSprite, kSprite, whiteIdx));
    WriteArray(out, "g_rawBlackStone", "kRawStoneSize", RawBlock(kSprite, kSprite, blackIdx));

    // Through a temporary file, so that a failed write leaves the old source.
    CSaveFile file;
    try {
        if (!file.Open(outName.c_str())) {
            std::fprintf(stderr, "duvo-image-gen: cannot write %s: %s\n", outName.c_str(),
                         file.GetOpenError().c_str());
            return 1;
        }
        file.Write(out.data(), static_cast<unsigned>(out.size()));
    } catch (const CFileException& e) {
        std::fprintf(stderr, "duvo-image-gen: %s\n", e.what());
        return 1;
    }
    if (!file.Commit()) {
        std::fprintf(stderr, "duvo-image-gen: %s\n", file.GetError().c_str());
        return 1;
    }
    return 0;
}
