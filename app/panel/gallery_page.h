// SPDX-License-Identifier: Apache-2.0
#pragma once
// TGalleryPage: the side panel's first page, the effect gallery. A header strip with the title
// "Effects" and the button that collapses the panel, then, in a scrolling area, section bars and
// the effect thumbnails, each where its catalogue entry's gallery slot puts it. The first two
// places of the pencil, pen-and-ink and painting sections form the gallery's fixed top block;
// every further entry follows below it, grouped by section under the section's heading, two to a
// row. Four more thumbnails exist hidden; the one that runs the surface drawing is kept wired for
// completeness.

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
    // With a catalogue of its own, for tests; the program shows Effects().
    TGalleryPage(std::span<const TEffectInfo> effects, QWidget* parent = nullptr);

    TThumbnail* Thumbnail(EffectId id) const;
    TEdgeScrollArea* PresentedScrollBox1() const { return scrollBox_; }
    // Collapses the side panel; on the header, beside the title.
    TFadingButton* HideTabButton() const { return hideTabButton_; }

signals:
    void EffectChosen(EffectId id);
    void SurfaceDrawingChosen();

private:
    // Returns the content's height.
    int PlaceThumbnails(QWidget* content, std::span<const TEffectInfo> effects);
    void AddSection(QWidget* content, int y, const QString& caption);
    void AddThumbnail(QWidget* content, const TEffectInfo& effect, QPoint at);

    TEdgeScrollArea* scrollBox_ = nullptr;
    TFadingButton* hideTabButton_ = nullptr;
    std::vector<std::pair<EffectId, TThumbnail*>> thumbnails_;
    std::vector<TThumbnail*> hidden_; // Pencil3 .. Pencil6: made and wired, never shown
};

} // namespace pictomill
