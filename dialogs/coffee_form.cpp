// SPDX-License-Identifier: Apache-2.0
#include "dialogs/coffee_form.h"

#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWindow>
#include <cmath>
#include <cstring>

#include "widgets/url_open.h"

namespace pictomill {

namespace {

// Renders an animated scene in software and handles its pointer input. Each timer tick requests a
// repaint, and painting derives the sphere's angle from the elapsed time, then stacks a cached
// background, the sphere and a cached layer of controls into one image. PrepareScene rebuilds the
// caches when the device size or pixel ratio changes, while layerDirty_ marks the controls for
// redrawing after hover, press and fade changes. One transform, layerToWindow_, serves both
// drawing and, inverted, hit testing. Pointer events set hovered_ and pressed_, which choose the
// colours and decide which click handler runs.
constexpr int ClientWidth = 435;
constexpr int ClientHeight = 496;
constexpr int FrameIntervalMs = 16;
constexpr double TurnSeconds = 7;

// The scene. The eye stands on the axis far enough back for a 45-degree view to take in the
// sphere above, the message and the button below it and the close circle in the upper right
// corner, each where the layer places it.
const TVec3 Eye{0, 0, -20};
constexpr double AngleOfView = 45;
const TVec3 SphereCentre{0, -2, 0};
constexpr double SphereRadius = 5;
constexpr double SphereTilt = 347;
const TVec3 LayerCentre{0, 0, 0};
// At 50 pixels a unit the layer is 80 * 50 = 4000 layer pixels a side, hence control coordinates
// in the thousands for a window only 435 wide.
constexpr double LayerSize = 80;
constexpr double LayerTilt = 345;
constexpr double LayerPixelsPerUnit = 50;
// The white directional light's orientation (x, y, z, w); it shines along its own z axis.
constexpr double LightQx = 0.139545500278473;
// The squares of the four components sum to 1 (about 0.019 + 0.324 + 0.010 + 0.647), so they form
// a unit quaternion, a pure rotation. Changing one alone breaks that.
constexpr double LightQy = 0.568850159645081;
constexpr double LightQz = -0.0986721068620682;
constexpr double LightQw = -0.804487645626068;

// The layer's looks.
const QColor LabelColour(0xF0, 0xF0, 0xF0);
const QColor ButtonColour(0x2F, 0x6F, 0xC0);
const QColor ButtonHotColour(0x3D, 0x8E, 0xE8);
const QColor ButtonDownColour(0x25, 0x58, 0x9A);
const QColor RedSquareColour(0xE8, 0x11, 0x23);
const QColor CircleStroke(0xFF, 0xFF, 0xFF, 0x50);
const QColor CrossFill(0xF8, 0xF8, 0xF8);
// Must equal the initial value of circleOpacity_ in the header; otherwise the circle would look
// different before the first hover than after it.
constexpr double CircleRestingOpacity = 0.55;
constexpr int CircleFadeMs = 200;

// The close circle's icon: a cross in a 26 x 26 box.
QPainterPath CrossIcon() {
    const double inset = 5, thickness = 2.6;
    QPainterPathStroker stroker;
    stroker.setWidth(thickness);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath lines;
    lines.moveTo(inset, inset);
    lines.lineTo(26 - inset, 26 - inset);
    lines.moveTo(26 - inset, inset);
    lines.lineTo(inset, 26 - inset);
    // The stroker turns the two lines into filled bars, and simplified() merges them into one
    // outline. Without the merge, the pen in DrawLayer would also trace the edges where the bars
    // cross.
    return stroker.createStroke(lines).simplified();
}

} // namespace

// The factor 2 matches the scale(2, 2) in DrawLayer. HitAt tests this same rectangle, so changing
// one factor alone would separate the drawn button from its clickable area.
const QRectF TCoffeeForm::Button1Rect(1800, 2256, 209 * 2, 57 * 2);
const QRectF TCoffeeForm::Label1Rect(1640, 2192, 377 * 2, 17 * 2);
const QRectF TCoffeeForm::Circle3Rect(2277, 1595, 80 * 0.8, 80 * 0.8);

// An empty openUrl tests false and is replaced by the default opener, so openUrl_ can be called
// without a check.
TCoffeeForm::TCoffeeForm(QWidget* mainWindow, QString donationAddress, TUrlOpener openUrl)
    : TFramelessDialog(mainWindow)
    , openUrl_(openUrl ? std::move(openUrl) : TUrlOpener(&tUrlOpen::Open))
    , donationAddress_(std::move(donationAddress)) {
    setObjectName("CoffeeForm");
    setWindowTitle(tr("A cup of coffee?"));
    setFixedSize(ClientWidth, ClientHeight);
    // Qt does not erase the window before paintEvent, which draws a whole frame itself; this
    // avoids flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events arrive only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);

    camera_.Eye = Eye;
    camera_.AngleOfView = AngleOfView;
    camera_.Viewport = QSizeF(ClientWidth, ClientHeight);
    // Depends on constants alone and works in logical pixels, so it is computed once; the pixel
    // ratio is applied separately.
    layerToWindow_ = camera_.LayerToViewport(LayerCentre, LayerSize, LayerTilt, LayerPixelsPerUnit);
    sphere_.SetTexture(QImage(QStringLiteral(":/pictomill/logo.png")));
    cup_ = QIcon(QStringLiteral(":/pictomill/icons/cup32.png")).pixmap(QSize(64, 64)).toImage();

    timer_.setInterval(FrameIntervalMs);
    timer_.setTimerType(Qt::PreciseTimer);
    // A tick only requests a repaint. The angle comes from the clock, so late or merged ticks make
    // the motion coarser but not slower.
    connect(&timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));

    floatAnimation6_ = new QVariantAnimation(this);
    floatAnimation6_->setDuration(CircleFadeMs);
    connect(floatAnimation6_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        circleOpacity_ = v.toDouble();
        layerDirty_ = true;
        update();
    });
}

TCoffeeForm::~TCoffeeForm() = default;

void TCoffeeForm::Execute(QWidget* mainWindow, const QString& donationAddress) {
    // On the stack: whichever way the modal run ends, the window is freed with this frame.
    TCoffeeForm form(mainWindow, donationAddress);
    form.exec();
}

double TCoffeeForm::SpinAt(double seconds) {
    const double turns = seconds / TurnSeconds;
    return 1 + 359 * (turns - std::floor(turns));
}

QPointF TCoffeeForm::LayerToWindow(QPointF layerPoint) const {
    return layerToWindow_.map(layerPoint);
}

// --- Drawing ------------------------------------------------------------------------------

void TCoffeeForm::PrepareScene() {
    const double ratio = devicePixelRatioF();
    const QSize device = (QSizeF(size()) * ratio).toSize();
    // preparedRatio_ starts at 0, so the first call gets past this check. Later calls do so after
    // a move to a screen with another ratio.
    if (device == preparedSize_ && ratio == preparedRatio_)
        return;
    // Stored before DrawBackground runs, because it reads both values.
    preparedSize_ = device;
    preparedRatio_ = ratio;

    TSphereScene scene;
    scene.Camera = camera_;
    scene.Centre = SphereCentre;
    scene.Radius = SphereRadius;
    scene.TiltDegrees = SphereTilt;
    scene.LightDirection = RotateByQuaternion(TVec3{0, 0, 1}, LightQx, LightQy, LightQz, LightQw);
    scene.Ambient = 0.28;
    scene.Diffuse = 0.85;
    scene.Specular = 0.45;
    scene.Shininess = 24;
    sphere_.SetScene(scene, device, ratio);

    DrawBackground();
    // Same size and format as background_, which the memcpy in RenderFrame relies on.
    frame_ = QImage(device, QImage::Format_ARGB32_Premultiplied);
    frame_.setDevicePixelRatio(ratio);
    layer_ = QImage(device, QImage::Format_ARGB32_Premultiplied);
    layer_.setDevicePixelRatio(ratio);
    const QRectF controls = Button1Rect.united(Label1Rect).united(Circle3Rect);
    // The projection turns the controls' rectangle into a slanted quadrilateral; mapRect gives its
    // upright bounding box. That is scaled to device pixels, rounded outwards, widened by 2 pixels
    // for soft edges and clipped to the image.
    layerBounds_ = QRectF(layerToWindow_.mapRect(controls).topLeft() * ratio,
                          layerToWindow_.mapRect(controls).bottomRight() * ratio)
                       .toAlignedRect()
                       .adjusted(-2, -2, 2, 2)
                       .intersected(QRect(QPoint(0, 0), device));
    layerDirty_ = true;
}

// A dark backdrop, a little lighter behind the sphere, with a thin edge so that the frameless
// window stands apart from what lies under it.
void TCoffeeForm::DrawBackground() {
    background_ = QImage(preparedSize_, QImage::Format_ARGB32_Premultiplied);
    background_.setDevicePixelRatio(preparedRatio_);
    QPainter p(&background_);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fall(0, 0, 0, ClientHeight);
    fall.setColorAt(0, QColor(0x30, 0x30, 0x30));
    fall.setColorAt(1, QColor(0x16, 0x16, 0x16));
    p.fillRect(QRectF(0, 0, ClientWidth, ClientHeight), fall);
    const QPointF centre = camera_.Project(SphereCentre);
    QRadialGradient glow(centre, 230);
    glow.setColorAt(0, QColor(0x60, 0x60, 0x60, 0x70));
    glow.setColorAt(1, QColor(0x60, 0x60, 0x60, 0));
    p.fillRect(QRectF(0, 0, ClientWidth, ClientHeight), glow);
    p.setPen(QPen(QColor(0x48, 0x48, 0x48), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset centres the 1-wide pen on the outermost pixel row and column; at 0 half
    // the line would fall outside the image.
    p.drawRect(QRectF(0.5, 0.5, ClientWidth - 1, ClientHeight - 1));
}

// The layer's controls, drawn in layer pixels through the projection onto the window.
void TCoffeeForm::DrawLayer() {
    layer_.fill(Qt::transparent);
    QPainter p(&layer_);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                     QPainter::SmoothPixmapTransform);
    p.setTransform(layerToWindow_);

    // The message, twice its design size.
    p.save();
    p.translate(Label1Rect.topLeft());
    p.scale(2, 2);
    QFont labelFont = font();
    labelFont.setPixelSize(12);
    p.setFont(labelFont);
    p.setPen(LabelColour);
    // Halved because the painter is already scaled by 2: 754 by 34 layer pixels become 377 by 17
    // here.
    p.drawText(QRectF(0, 0, Label1Rect.width() / 2, Label1Rect.height() / 2), Qt::AlignCenter,
               tr("Offer me a nice cup of coffee :)"));
    p.restore();

    // "Donate", twice its design size: the cup, then the word, centred together.
    p.save();
    p.translate(Button1Rect.topLeft());
    p.scale(2, 2);
    const QRectF button(0, 0, Button1Rect.width() / 2, Button1Rect.height() / 2);
    // The pressed colour needs the pointer still over the button, so dragging off while holding
    // shows that letting go there will not click.
    const QColor fill = pressed_ == THit::Button1 && hovered_ == THit::Button1 ? ButtonDownColour
                        : hovered_ == THit::Button1                            ? ButtonHotColour
                                                                               : ButtonColour;
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(button, 7, 7);
    QFont buttonFont = font();
    buttonFont.setPixelSize(18);
    buttonFont.setWeight(QFont::DemiBold);
    p.setFont(buttonFont);
    const QString donate = tr("Donate");
    const double textWidth = QFontMetricsF(buttonFont).horizontalAdvance(donate);
    constexpr double Icon = 32, Gap = 10;
    // With a word 67 wide, (209 - 32 - 10 - 67) / 2 = 50: the cup spans 50 to 82 and the word 92
    // to 159, leaving 50 on the right as well.
    const double left = (button.width() - Icon - Gap - textWidth) / 2;
    p.drawImage(QRectF(left, (button.height() - Icon) / 2, Icon, Icon), cup_);
    p.setPen(Qt::white);
    p.drawText(QRectF(left + Icon + Gap, 0, textWidth + 2, button.height()),
               Qt::AlignVCenter | Qt::AlignLeft, donate);
    p.restore();

    // The red square behind the close circle, shown under the pointer; then the circle, its
    // outline and cross fading in together.
    p.save();
    p.translate(Circle3Rect.topLeft());
    p.scale(0.8, 0.8);
    if (redRectangleVisible_)
        p.fillRect(QRectF(0, 0, 80, 80), RedSquareColour);
    // Set after the red square is filled, so the square appears at full strength at once while the
    // circle and cross fade.
    p.setOpacity(circleOpacity_);
    // Width 0 is a cosmetic pen: one pixel wide whatever the projection and scale.
    p.setPen(QPen(CircleStroke, 0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(0, 0, 80, 80));
    p.translate((80 - 26) / 2.0, (80 - 26) / 2.0);
    p.setPen(QPen(Qt::white, 0.25));
    p.setBrush(CrossFill);
    p.drawPath(CrossIcon());
    p.restore();
    layerDirty_ = false;
}

// The order matters: PrepareScene allocates the images and may mark the layer dirty, then the
// copied background wipes the previous frame, and the sphere and controls go on top. The returned
// reference is to frame_, which the next call overwrites.
const QImage& TCoffeeForm::RenderFrame(double seconds) {
    PrepareScene();
    if (layerDirty_)
        DrawLayer();
    std::memcpy(frame_.bits(), background_.constBits(), size_t(frame_.sizeInBytes()));
    sphere_.Render(frame_, SpinAt(seconds));
    QPainter p(&frame_);
    // The source rectangle is in device pixels but the painter places in logical ones, hence the
    // division: at ratio 2, a left edge of 100 is drawn at 50.
    p.drawImage(QPointF(layerBounds_.topLeft()) / preparedRatio_, layer_, layerBounds_);
    return frame_;
}

void TCoffeeForm::paintEvent(QPaintEvent*) {
    // The clock is invalid until showEvent starts it; a frame drawn earlier uses time 0.
    const double seconds = clock_.isValid() ? clock_.elapsed() / 1000.0 : 0;
    QPainter p(this);
    p.drawImage(QPointF(0, 0), RenderFrame(seconds));
}

// --- Lifetime -----------------------------------------------------------------------------

void TCoffeeForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOverParent();
    clock_.start();
    timer_.start();
}

void TCoffeeForm::hideEvent(QHideEvent* event) {
    // Closed: the sphere stops turning.
    timer_.stop();
    floatAnimation6_->stop();
    QDialog::hideEvent(event);
}

// --- The controls -------------------------------------------------------------------------

TCoffeeForm::THit TCoffeeForm::HitAt(QPointF windowPoint) const {
    bool invertible = false;
    // Takes the window point back through the projection, so the tests below run on untilted
    // shapes. A singular matrix yields the identity and a false flag, which counts as no hit.
    const QPointF at = layerToWindow_.inverted(&invertible).map(windowPoint);
    if (!invertible)
        return THit::None;
    // The circle lies over the red square, which takes no clicks of its own.
    const QPointF centre = Circle3Rect.center();
    // The circle has radius 32 around (2309, 1627). A point near the square's corner such as
    // (2280, 1598) is 41 away and misses.
    if (std::hypot(at.x() - centre.x(), at.y() - centre.y()) <= Circle3Rect.width() / 2)
        return THit::Circle3;
    if (Button1Rect.contains(at))
        return THit::Button1;
    return THit::None;
}

void TCoffeeForm::Hover(THit hit) {
    // Mouse moves within one control stop here; otherwise each would restart the fade and redraw
    // the layer.
    if (hit == hovered_)
        return;
    const THit was = hovered_;
    hovered_ = hit;
    if (was == THit::Circle3)
        Circle3MouseLeave();
    if (hit == THit::Circle3)
        Circle3MouseEnter();
    setCursor(hit == THit::None ? Qt::ArrowCursor : Qt::PointingHandCursor);
    layerDirty_ = true;
    update();
}

void TCoffeeForm::mouseMoveEvent(QMouseEvent* event) {
    Hover(HitAt(event->position()));
}

void TCoffeeForm::leaveEvent(QEvent*) {
    Hover(THit::None);
}

void TCoffeeForm::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Refreshes the hover at the press point, so pressed_ does not depend on an earlier move
    // event.
    Hover(HitAt(event->position()));
    pressed_ = hovered_;
    layerDirty_ = true;
    update();
    // The window has no frame: dragging its backdrop moves it.
    if (pressed_ == THit::None)
        MoveWithPointer();
}

void TCoffeeForm::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const THit pressed = pressed_;
    // Cleared before a handler runs, so a release ends the press whether or not it becomes a
    // click.
    pressed_ = THit::None;
    layerDirty_ = true;
    update();
    // A click is a press and a release on the same control.
    if (pressed == THit::None || HitAt(event->position()) != pressed)
        return;
    if (pressed == THit::Button1)
        Button1Click();
    else
        Circle3Click();
}

void TCoffeeForm::Button1Click() {
    openUrl_(donationAddress_);
    // Ends the exec() loop, so Execute returns and destroys the form; the opener has to be called
    // first. Enter arrives here too, through Confirm.
    accept();
}

void TCoffeeForm::Circle3Click() {
    reject();
}

void TCoffeeForm::Circle3MouseEnter() {
    redRectangleVisible_ = true;
    FadeCircle(1);
}

void TCoffeeForm::Circle3MouseLeave() {
    redRectangleVisible_ = false;
    FadeCircle(CircleRestingOpacity);
}

// Starts from the current opacity, so reversing midway does not jump: leaving at 0.8 fades from
// 0.8 to 0.55, still over the full 200 ms.
void TCoffeeForm::FadeCircle(double to) {
    floatAnimation6_->stop();
    floatAnimation6_->setStartValue(circleOpacity_);
    floatAnimation6_->setEndValue(to);
    floatAnimation6_->start();
    layerDirty_ = true;
    update();
}

} // namespace pictomill
