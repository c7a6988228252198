// SPDX-License-Identifier: Apache-2.0
#pragma once
// A textured, lit, spinning sphere drawn on the CPU, and the camera that both it and the flat
// layer in front of it are projected with.
//
// World coordinates are in scene units: x to the right, y down, z away from the viewer, so that
// x, y, z form a right-handed frame; a positive turn about an axis follows the right-hand rule.
// Viewport coordinates are window units with (0, 0) at the top left.
//
// The sphere's look at every pixel except its texture coordinate along the equator is the same
// in every frame: the spin only slides the texture round the sphere's axis. TSphereRenderer
// therefore works out once, for a viewport size, which pixels the sphere covers (with their
// antialiased edge coverage), the light on each and where each meets the texture before the
// spin; a frame is then a texture look-up and a multiply per pixel.

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <QTransform>
#include <cstdint>
#include <vector>

namespace pictomill {

struct TVec3 {
    double x = 0, y = 0, z = 0;

    TVec3 operator+(const TVec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    TVec3 operator-(const TVec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    TVec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    double Dot(const TVec3& o) const { return x * o.x + y * o.y + z * o.z; }
    double Length() const;
    TVec3 Normalised() const;
};

// Turns about the x or the y axis through the origin.
TVec3 RotateX(const TVec3& v, double degrees);
TVec3 RotateY(const TVec3& v, double degrees);
// Turns by the unit quaternion (x, y, z, w), as q v q*.
TVec3 RotateByQuaternion(const TVec3& v, double qx, double qy, double qz, double qw);

// A pinhole camera at Eye looking along +z, its vertical angle of view spanning the viewport's
// height, the line of sight through the viewport's centre.
struct TCamera3D {
    TVec3 Eye;
    double AngleOfView = 45; // degrees
    QSizeF Viewport;

    // Viewport units per scene unit at distance 1 from the eye.
    double Focal() const;
    QPointF Project(const TVec3& p) const;
    // The direction from the eye through a viewport point (not of unit length).
    TVec3 Ray(QPointF at) const;
    // The projective map from a flat layer's own pixels onto the viewport. The layer is
    // size x size scene units at `centre`, turned by tiltDegrees about x, with pixelsPerUnit of
    // its pixels to a unit and its pixel (0, 0) at its top left.
    QTransform LayerToViewport(const TVec3& centre, double size, double tiltDegrees,
                               double pixelsPerUnit) const;
};

struct TSphereScene {
    TCamera3D Camera;
    TVec3 Centre;
    double Radius = 1;
    // The sphere's axis leans by this turn about x; the spin is about the sphere's own axis.
    double TiltDegrees = 0;
    // The way the light travels (a directional light), of unit length.
    TVec3 LightDirection{0, 0, 1};
    // The share of white light a surface sends back: all around, facing the light, and as a
    // highlight whose tightness is Shininess.
    double Ambient = 0.2;
    double Diffuse = 0.8;
    double Specular = 0.3;
    double Shininess = 20;
};

class TSphereRenderer {
public:
    // The scene and the frame it is drawn into: deviceSize pixels, devicePixelRatio of them to a
    // viewport unit. Works out every covered pixel; call again when either changes.
    void SetScene(const TSphereScene& scene, QSize deviceSize, double devicePixelRatio);
    // The picture wrapped round the sphere: its columns run once round the equator, left to
    // right as seen from outside, its rows from the top pole to the bottom one. At spin 0 the
    // picture's middle column faces the camera.
    void SetTexture(const QImage& texture);

    // Draws the sphere, turned by spinDegrees about its own axis, over frame (deviceSize,
    // Format_ARGB32_Premultiplied, opaque where the sphere's edge blends). A growing spin moves
    // the sphere's front to the left.
    void Render(QImage& frame, double spinDegrees) const;

    // The device pixels the sphere may touch.
    QRect Bounds() const { return bounds_; }

private:
    // A covered pixel as the scene leaves it: its texture column u (0..1) at spin 0 and row v
    // (0..1), how far the texture moves from it to the next pixel (in texture widths and
    // heights), the light on it (shade 256 = full white, more saturates) and its share of the
    // pixel.
    struct TPixel {
        std::uint32_t index;
        double u, v;
        float du, dv;
        std::uint16_t shade;
        std::uint8_t highlight;
        std::uint8_t coverage;
    };
    // The same pixel made ready for the texture at hand: the column as a fraction of a turn in
    // units of 2^-32, so that adding the spin wraps round by itself; the texture level it reads
    // and the weight (0..255) of the next, smaller level blended in; and for each of the two
    // its upper texture row and the weight (0..255) of the row below.
    struct TSample {
        std::uint32_t index;
        std::uint32_t u;
        std::uint16_t shade;
        std::uint8_t highlight, coverage;
        std::uint8_t level, between;
        std::uint16_t row[2];
        std::uint8_t rowWeight[2];
    };
    struct TLevel {
        int width = 0, height = 0;
        std::vector<std::uint32_t> texels; // 0xffRRGGBB
    };

    // Makes the samples once both the scene and the texture are known.
    void PrepareSamples();
    // The texel at column u (a fraction of a turn in 2^-32) between row and the row below.
    static std::uint32_t Bilinear(const TLevel& level, std::uint32_t u, int row, int rowWeight);

    QSize size_;
    QRect bounds_;
    std::vector<TPixel> pixels_;
    std::vector<TSample> samples_;
    std::vector<TLevel> levels_; // levels_[0] is the texture, each next half the size
};

} // namespace pictomill
