#pragma once
// TPanelSlider: the side panel's width over time. The panel rests open (290) or collapsed (2), and
// moves between the two in 0.5 s (FloatAnimation3): collapsing from the hide buttons, re-opening
// from the drawer handle or when a picture is opened, and opening once at start-up from 0 after
// a delay. While the panel collapses, the drawer handle slides along with its edge
// (FloatAnimation9), half of it showing to the left of the edge.

#include <QObject>
#include <QTimer>

class QVariantAnimation;
class QWidget;

namespace pictomill {

class TDrawerHandle;

class TPanelSlider : public QObject {
    Q_OBJECT

public:
    TPanelSlider(QWidget& panel, QWidget& pictureArea, TDrawerHandle& handle,
                 QObject* parent = nullptr);

    static constexpr int DurationMs = 500;
    static constexpr int CollapsedWidth = 2;
    // Narrower than this, the panel counts as collapsed.
    static constexpr int ClosedBelow = 20;

    int Width() const { return width_; }
    bool Collapsed() const { return width_ < ClosedBelow; }
    void SetWidth(int width);

    // Runs the width from `from` to `to`, starting after delayMs. Replaces a run in progress or
    // still waiting, as restarting one animation would.
    void Run(int from, int to, int delayMs = 0);
    // Collapses the panel, the handle sliding with its edge (HideTabButtonClick).
    void Collapse();
    // Opens the collapsed panel again (OpenDrawerCircleClick).
    void Reopen();

private:
    QWidget& panel_;
    QWidget& pictureArea_;
    TDrawerHandle& handle_;
    int width_ = -1;
    QTimer delay_;
    QVariantAnimation* run_;
};

} // namespace pictomill
