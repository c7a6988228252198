#pragma once
// TGalleryPage: the side panel's first page, the effect gallery. A header strip with the title
// "Effects" and the button that collapses the panel, then, in a scrolling area, three section bars
// and the effect thumbnails. Four more thumbnails exist hidden; the one that runs the surface
// drawing is kept wired for completeness.

#include <QWidget>

#include "effects/effect_catalogue.h"

namespace pictomill {

class TEdgeScrollArea;
class TFadingButton;
class TThumbnail;

class TGalleryPage : public QWidget {
    Q_OBJECT

public:
    explicit TGalleryPage(QWidget* parent = nullptr);

    TThumbnail* Thumbnail(EffectId id) const;
    TEdgeScrollArea* PresentedScrollBox1() const { return scrollBox_; }
    // Collapses the side panel; on the header, beside the title.
    TFadingButton* HideTabButton() const { return hideTabButton_; }

signals:
    void EffectChosen(EffectId id);
    void SurfaceDrawingChosen();

private:
    void AddSection(QWidget* content, int y, const QString& caption);
    void AddThumbnail(QWidget* content, EffectId id, const char* resource, const QString& hint,
                      QPoint at);

    TEdgeScrollArea* scrollBox_ = nullptr;
    TFadingButton* hideTabButton_ = nullptr;
    std::vector<std::pair<EffectId, TThumbnail*>> thumbnails_;
    std::vector<TThumbnail*> hidden_; // Pencil3 .. Pencil6: made and wired, never shown
};

} // namespace pictomill
