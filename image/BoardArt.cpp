/*
 * Works out how one sample point of a round stone, or of its shadow, looks. ShadeStone treats the
 * stone as a half sphere: inside the disc it rebuilds the surface normal from the offset and mixes
 * diffuse and specular light into a grey; outside it uses Smooth for a shadow that fades out.
 */
#include "image/BoardArt.h"

#include <algorithm>
#include <cmath>

namespace {

double Smooth(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

}  // namespace

StoneShade ShadeStone(bool white, double dx, double dy) {
    const double R = kStoneRadius;
    const double lx = -0.45, ly = -0.55, lz = 0.70;
    const double ln = std::sqrt(lx * lx + ly * ly + lz * lz);
    const double hxv = lx / ln, hyv = ly / ln, hzv = lz / ln + 1;
    const double hn = std::sqrt(hxv * hxv + hyv * hyv + hzv * hzv);
    StoneShade shade;
    const double nx = dx / R, ny = dy / R;
    const double d2 = nx * nx + ny * ny;
    if (d2 >= 1) {
        const double ex = (dx - 1.1) / (R + 0.6), ey = (dy - 0.9) / (R + 0.6);
        shade.shadow = 1 - Smooth(0.70, 1.0, ex * ex + ey * ey);
        return shade;
    }
    const double nz = std::sqrt(1 - d2);
    const double diffuse = std::max(0.0, (nx * lx + ny * ly + nz * lz) / ln);
    const double specular = std::max(0.0, (nx * hxv + ny * hyv + nz * hzv) / hn);
    double grey;
    if (white) {
        // Shell white: bright body, soft grey towards the lower right.
        const double s2 = specular * specular, s4 = s2 * s2;
        grey = 158 + 82 * diffuse + 30 * s4 * s4;
    } else {
        // Slate black with a broad, soft sheen up left.
        double s = specular;
        // Five rounds raise specular to the 6th power, and the square below makes it the 12th.
        for (int i = 0; i < 5; ++i) {
            s *= s > 0 ? specular : 0;
        }
        grey = 12 + 16 * diffuse + 95 * s * s;
    }
    shade.inside = true;
    // White can pass 255: where specular is 1, diffuse is about 0.92, so 158 + 76 + 30 = 264.
    shade.grey = std::clamp(grey, 0.0, 255.0);
    return shade;
}
