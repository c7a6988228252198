// SPDX-License-Identifier: Apache-2.0
#include "widgets/sphere_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pictomill {

namespace {

constexpr double Pi = std::numbers::pi;

double Radians(double degrees) {
    return degrees * Pi / 180;
}

// Edge pixels are measured on a 4 x 4 grid of sub-pixels.
constexpr int Subsamples = 4;

// Where a ray from the eye first meets the sphere, as a distance along the ray, or a negative
// number when it misses.
double Hit(const TVec3& eye, const TVec3& ray, const TVec3& centre, double radius) {
    const TVec3 toEye = eye - centre;
    const double a = ray.Dot(ray);
    const double b = 2 * ray.Dot(toEye);
    const double c = toEye.Dot(toEye) - radius * radius;
    const double disc = b * b - 4 * a * c;
    if (disc < 0)
        return -1;
    return (-b - std::sqrt(disc)) / (2 * a);
}

// The texture coordinates of a point of the sphere at spin 0, from its outward normal in the
// sphere's own (untilted) frame: u grows round the equator to the right as seen from the front
// and is 0.5 facing the camera (-z); v runs from the top pole (0) to the bottom one (1).
// Single precision is plenty (a millionth of a texel) and quicker over a frame's pixels.
void TextureAt(const TVec3& normal, double& u, double& v) {
    u = 0.5 + std::atan2(float(normal.x), float(-normal.z)) / (2 * Pi);
    v = std::acos(std::clamp(float(-normal.y), -1.0f, 1.0f)) / Pi;
}

// The difference of two texture columns the short way round the equator.
double WrappedDifference(double a, double b) {
    double d = a - b;
    d -= std::round(d);
    return d;
}

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int weightOfB /* 0..256 */) {
    const std::uint32_t wa = 256 - weightOfB, wb = weightOfB;
    const std::uint32_t rb = (((a & 0xFF00FF) * wa + (b & 0xFF00FF) * wb) >> 8) & 0xFF00FF;
    const std::uint32_t g = (((a & 0x00FF00) * wa + (b & 0x00FF00) * wb) >> 8) & 0x00FF00;
    return rb | g;
}

} // namespace

double TVec3::Length() const {
    return std::sqrt(Dot(*this));
}

TVec3 TVec3::Normalised() const {
    const double l = Length();
    return l > 0 ? *this * (1 / l) : *this;
}

TVec3 RotateX(const TVec3& v, double degrees) {
    const double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}

TVec3 RotateY(const TVec3& v, double degrees) {
    const double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

TVec3 RotateByQuaternion(const TVec3& v, double qx, double qy, double qz, double qw) {
    // v + 2w (u x v) + 2 u x (u x v), with u the quaternion's vector part.
    const TVec3 u{qx, qy, qz};
    auto cross = [](const TVec3& a, const TVec3& b) {
        return TVec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    const TVec3 uv = cross(u, v);
    return v + uv * (2 * qw) + cross(u, uv) * 2;
}

double TCamera3D::Focal() const {
    return Viewport.height() / 2 / std::tan(Radians(AngleOfView) / 2);
}

QPointF TCamera3D::Project(const TVec3& p) const {
    const double f = Focal();
    const double d = p.z - Eye.z;
    return {Viewport.width() / 2 + f * (p.x - Eye.x) / d,
            Viewport.height() / 2 + f * (p.y - Eye.y) / d};
}

TVec3 TCamera3D::Ray(QPointF at) const {
    const double f = Focal();
    return {(at.x() - Viewport.width() / 2) / f, (at.y() - Viewport.height() / 2) / f, 1};
}

QTransform TCamera3D::LayerToViewport(const TVec3& centre, double size, double tiltDegrees,
                                      double pixelsPerUnit) const {
    // A layer pixel (lx, ly) lies at X = lx / ppu - size / 2, Y = ly / ppu - size / 2 on the
    // layer, that is at (X, Y cos a, Y sin a) + centre. Its projection's numerators and its
    // depth are linear in lx and ly: a projective map, which QTransform holds exactly.
    const double f = Focal();
    const double a = Radians(tiltDegrees);
    const double sa = std::sin(a), ca = std::cos(a);
    const double ppu = pixelsPerUnit;
    const double w2 = Viewport.width() / 2, h2 = Viewport.height() / 2;
    const double depth0 = centre.z - Eye.z - sa * size / 2;              // depth at ly = 0
    return QTransform(f / ppu, 0, 0,                                     //
                      w2 * sa / ppu, (h2 * sa + f * ca) / ppu, sa / ppu, //
                      w2 * depth0 + f * (centre.x - Eye.x - size / 2),   //
                      h2 * depth0 + f * (centre.y - Eye.y - ca * size / 2), depth0);
}

void TSphereRenderer::SetScene(const TSphereScene& scene, QSize deviceSize,
                               double devicePixelRatio) {
    size_ = deviceSize;
    pixels_.clear();
    samples_.clear();
    const TCamera3D& camera = scene.Camera;
    const double dpr = devicePixelRatio;

    // The silhouette lies within the projection of the sphere's bounding cube.
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (int k = 0; k < 8; ++k) {
        const TVec3 corner = scene.Centre + TVec3{k & 1 ? scene.Radius : -scene.Radius,
                                                  k & 2 ? scene.Radius : -scene.Radius,
                                                  k & 4 ? scene.Radius : -scene.Radius};
        const QPointF p = camera.Project(corner) * dpr;
        left = std::min(left, p.x());
        top = std::min(top, p.y());
        right = std::max(right, p.x());
        bottom = std::max(bottom, p.y());
    }
    const QRectF box(QPointF(left, top), QPointF(right, bottom));
    bounds_ = box.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(QRect(QPoint(0, 0), size_));
    if (bounds_.isEmpty())
        return;

    // Rays through device pixel positions, the camera's constants worked out once.
    const double focal = camera.Focal() * dpr;
    const double midX = camera.Viewport.width() * dpr / 2,
                 midY = camera.Viewport.height() * dpr / 2;
    auto rayAt = [&](double x, double y) {
        return TVec3{(x - midX) / focal, (y - midY) / focal, 1};
    };
    auto hits = [&](double x, double y) {
        return Hit(camera.Eye, rayAt(x, y), scene.Centre, scene.Radius) > 0;
    };
    auto normalAt = [&](double x, double y) {
        const TVec3 ray = rayAt(x, y);
        const double t = Hit(camera.Eye, ray, scene.Centre, scene.Radius);
        return ((camera.Eye + ray * t) - scene.Centre) * (1 / scene.Radius);
    };
    // Below this the highlight would round to nothing.
    const double glossFrom =
        scene.Specular > 0 ? std::pow(0.5 / 255 / scene.Specular, 1 / scene.Shininess) : 1;
    // The sphere's own frame: the tilt undone.
    const double tiltCos = std::cos(Radians(-scene.TiltDegrees));
    const double tiltSin = std::sin(Radians(-scene.TiltDegrees));
    auto untilted = [&](const TVec3& n) {
        return TVec3{n.x, n.y * tiltCos - n.z * tiltSin, n.y * tiltSin + n.z * tiltCos};
    };

    // Which pixel corners see the sphere: a pixel whose corners and centre all agree is wholly
    // in or out, the rest are edge pixels and are measured finely.
    const int x0 = bounds_.left(), y0 = bounds_.top();
    const int cols = bounds_.width(), rows = bounds_.height();
    std::vector<char> corner(size_t(cols + 1) * size_t(rows + 1));
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i)
            corner[size_t(j) * (cols + 1) + i] = hits(x0 + i, y0 + j);

    // Texture coordinates at every pixel centre that sees the sphere, for the level of detail.
    std::vector<double> us(size_t(cols) * rows, -1), vs(size_t(cols) * rows, -1);
    const TVec3 towardsLight = scene.LightDirection * -1;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            const double cx = x0 + i + 0.5, cy = y0 + j + 0.5;
            const char* c = &corner[size_t(j) * (cols + 1) + i];
            const int corners = c[0] + c[1] + c[cols + 1] + c[cols + 2];
            int coverage = 0;
            TVec3 normal;
            if (corners == 4 && hits(cx, cy)) {
                coverage = 255;
                normal = normalAt(cx, cy);
            } else if (corners > 0 || hits(cx, cy)) {
                int count = 0;
                for (int sy = 0; sy < Subsamples; ++sy) {
                    for (int sx = 0; sx < Subsamples; ++sx) {
                        const double px = x0 + i + (sx + 0.5) / Subsamples;
                        const double py = y0 + j + (sy + 0.5) / Subsamples;
                        if (!hits(px, py))
                            continue;
                        ++count;
                        normal = normal + normalAt(px, py);
                    }
                }
                if (count == 0)
                    continue;
                coverage = (count * 255 + Subsamples * Subsamples / 2) / (Subsamples * Subsamples);
                normal = normal.Normalised();
            } else {
                continue;
            }

            const TVec3 point = scene.Centre + normal * scene.Radius;
            const double diffuse = std::max(0.0, normal.Dot(towardsLight));
            const TVec3 halfway = (towardsLight + (camera.Eye - point).Normalised()).Normalised();
            const double facing = normal.Dot(halfway);
            const double gloss =
                facing > glossFrom ? scene.Specular * std::pow(facing, scene.Shininess) : 0;
            double u, v;
            TextureAt(untilted(normal), u, v);
            us[size_t(j) * cols + i] = u;
            vs[size_t(j) * cols + i] = v;

            TPixel px;
            px.index = std::uint32_t((y0 + j) * size_.width() + x0 + i);
            px.u = u;
            px.v = v;
            px.du = px.dv = 0;
            px.shade = std::uint16_t(
                std::lround(std::min(512.0, (scene.Ambient + scene.Diffuse * diffuse) * 256)));
            px.highlight = std::uint8_t(std::lround(std::min(255.0, gloss * 255)));
            px.coverage = std::uint8_t(coverage);
            pixels_.push_back(px);
        }
    }

    // How far the texture moves from one pixel to the next, from whichever neighbours see the
    // sphere too.
    for (TPixel& px : pixels_) {
        const int i = int(px.index % std::uint32_t(size_.width())) - x0;
        const int j = int(px.index / std::uint32_t(size_.width())) - y0;
        for (auto [di, dj] :
             {std::pair(1, 0), std::pair(-1, 0), std::pair(0, 1), std::pair(0, -1)}) {
            const int ii = i + di, jj = j + dj;
            if (ii < 0 || jj < 0 || ii >= cols || jj >= rows)
                continue;
            const double nu = us[size_t(jj) * cols + ii], nv = vs[size_t(jj) * cols + ii];
            if (nu < 0)
                continue;
            px.du = std::max(px.du, float(std::abs(WrappedDifference(nu, px.u))));
            px.dv = std::max(px.dv, float(std::abs(nv - px.v)));
        }
    }
    PrepareSamples();
}

void TSphereRenderer::SetTexture(const QImage& texture) {
    levels_.clear();
    const QImage opaque = texture.convertToFormat(QImage::Format_RGB32);
    TLevel base;
    base.width = opaque.width();
    base.height = opaque.height();
    base.texels.resize(size_t(base.width) * base.height);
    for (int y = 0; y < base.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(opaque.constScanLine(y));
        std::copy(row, row + base.width, base.texels.begin() + ptrdiff_t(y) * base.width);
    }
    levels_.push_back(std::move(base));
    // Each next level averages 2 x 2 texels, round the equator without a seam.
    while (levels_.back().width >= 16 && levels_.back().height >= 8) {
        const TLevel& up = levels_.back();
        TLevel down;
        down.width = up.width / 2;
        down.height = up.height / 2;
        down.texels.resize(size_t(down.width) * down.height);
        for (int y = 0; y < down.height; ++y) {
            for (int x = 0; x < down.width; ++x) {
                const int xa = 2 * x, xb = (2 * x + 1) % up.width;
                const int ya = 2 * y, yb = std::min(2 * y + 1, up.height - 1);
                const std::uint32_t* t = up.texels.data();
                const std::uint32_t top = Mix(t[ya * up.width + xa], t[ya * up.width + xb], 128);
                const std::uint32_t bottom = Mix(t[yb * up.width + xa], t[yb * up.width + xb], 128);
                down.texels[size_t(y) * down.width + x] = Mix(top, bottom, 128);
            }
        }
        levels_.push_back(std::move(down));
    }
    PrepareSamples();
}

void TSphereRenderer::PrepareSamples() {
    samples_.clear();
    if (levels_.empty())
        return;
    const int top = int(levels_.size()) - 1;
    samples_.reserve(pixels_.size());
    for (const TPixel& px : pixels_) {
        // The level whose texels are about a pixel apart here, and how far towards the next.
        const double texels =
            std::max(double(px.du) * levels_[0].width, double(px.dv) * levels_[0].height);
        const double lod = std::clamp(std::log2(std::max(texels, 1.0)), 0.0, double(top));
        TSample s;
        s.index = px.index;
        s.u = std::uint32_t(std::llround(std::ldexp(px.u - std::floor(px.u), 32)) & 0xFFFFFFFFu);
        s.shade = px.shade;
        s.highlight = px.highlight;
        s.coverage = px.coverage;
        s.level = std::uint8_t(std::floor(lod));
        s.between = s.level < top ? std::uint8_t(std::lround((lod - s.level) * 255)) : 0;
        for (int k = 0; k < 2; ++k) {
            const TLevel& level = levels_[size_t(std::min(s.level + k, top))];
            const double y = px.v * level.height - 0.5;
            const double row = std::floor(y);
            s.row[k] = std::uint16_t(std::clamp(int(row), 0, level.height - 1));
            s.rowWeight[k] = y < 0 ? 0 : std::uint8_t(std::min(255.0, (y - row) * 256));
        }
        samples_.push_back(s);
    }
}

std::uint32_t TSphereRenderer::Bilinear(const TLevel& level, std::uint32_t u, int row,
                                        int rowWeight) {
    // The column in 1/256 texel, half a texel back so that texel centres read unblended.
    const int width = level.width;
    std::int64_t x = std::int64_t((std::uint64_t(u) * std::uint64_t(width)) >> 24) - 128;
    if (x < 0)
        x += std::int64_t(width) << 8;
    const int xa = int(x >> 8), wx = int(x & 255);
    const int xb = xa + 1 == width ? 0 : xa + 1;
    const int below = row + 1 < level.height ? row + 1 : row;
    const std::uint32_t* upper = level.texels.data() + size_t(row) * width;
    const std::uint32_t* lower = level.texels.data() + size_t(below) * width;
    return Mix(Mix(upper[xa], upper[xb], wx), Mix(lower[xa], lower[xb], wx), rowWeight);
}

void TSphereRenderer::Render(QImage& frame, double spinDegrees) const {
    if (frame.size() != size_ || frame.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    double turn = spinDegrees / 360;
    turn -= std::floor(turn);
    const auto shift = std::uint32_t(std::llround(std::ldexp(turn, 32)) & 0xFFFFFFFFu);
    auto* pixels = reinterpret_cast<std::uint32_t*>(frame.bits());
    for (const TSample& s : samples_) {
        const std::uint32_t u = s.u + shift; // wraps round the equator
        std::uint32_t texel = Bilinear(levels_[s.level], u, s.row[0], s.rowWeight[0]);
        if (s.between)
            texel =
                Mix(texel, Bilinear(levels_[s.level + 1u], u, s.row[1], s.rowWeight[1]), s.between);
        auto lit = [&](int at) {
            const int c = int((texel >> at) & 0xFF);
            return std::uint32_t(std::min(255, ((c * s.shade) >> 8) + s.highlight));
        };
        std::uint32_t colour = 0xFF000000u | lit(16) << 16 | lit(8) << 8 | lit(0);
        std::uint32_t& out = pixels[s.index];
        if (s.coverage < 255)
            colour = 0xFF000000u | Mix(out, colour, s.coverage + (s.coverage >> 7));
        out = colour;
    }
}

} // namespace pictomill
