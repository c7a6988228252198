// SPDX-License-Identifier: Apache-2.0
#pragma once
// TGalleryPage: the side panel's first page, the effect gallery. A header strip with the title
// "Effects" and the button that collapses the panel, then, in a scrolling area, section bars and
// the effect thumbnails, each where its catalogue entry's gallery slot puts it. The first two
// places of the pencil, pen-and-ink and painting sections form the gallery's fixed top block;
// every further entry follows below it, grouped by section under the section's heading, two to a
// row. Four more thumbnails exist hidden; the one that runs the surface drawing is kept wired for
// completeness.
//
// Each thumbnail carries the effect's title, in the interface's language, on a line under it (set
// smaller where a language words it long) and as its accessible name. From the keyboard the
// thumbnails form a grid: Tab visits them in reading order, the arrow keys move left and right
// along that order and up and down to the nearest thumbnail of the row above or below, Home and End
// go to the first and the last; the area scrolls to show the one focused with its section bar and
// name.

#include <QWidget>

#include "effects/effect_catalogue.h"

namespace pictomill {

class TEdgeScrollArea;
class TFadingButton;
class TFittedLabel;
class TThumbnail;

class TGalleryPage : public QWidget {
    Q_OBJECT

public:
    explicit TGalleryPage(QWidget* parent = nullptr);
    // With a catalogue of its own, for tests; the program shows Effects().
    TGalleryPage(std::span<const TEffectInfo> effects, QWidget* parent = nullptr);

    TThumbnail* Thumbnail(EffectId id) const;
    // The line under a thumbnail that names its effect.
    TFittedLabel* ThumbnailName(EffectId id) const;
    // Gives the keyboard focus to the effect's thumbnail and scrolls only as far as showing it
    // needs, so coming back to the gallery finds it where the user left it.
    void FocusThumbnail(EffectId id);
    TEdgeScrollArea* PresentedScrollBox1() const { return scrollBox_; }
    // Collapses the side panel; on the header, beside the title.
    TFadingButton* HideTabButton() const { return hideTabButton_; }

signals:
    void EffectChosen(EffectId id);
    void SurfaceDrawingChosen();

protected:
    // The arrow keys, Home and End on a thumbnail.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Returns the content's height.
    int PlaceThumbnails(QWidget* content, std::span<const TEffectInfo> effects);
    void AddSection(QWidget* content, int y, const QString& caption);
    void AddThumbnail(QWidget* content, const TEffectInfo& effect, QPoint at);
    // Tab follows reading order, whatever order the catalogue made the thumbnails in.
    void ChainTabOrder();
    // The thumbnail the key moves to from `from`, or null where the grid ends.
    TThumbnail* ThumbnailBeside(const TThumbnail* from, int key) const;
    // The shown thumbnails in reading order: by row, then left to right.
    std::vector<TThumbnail*> ReadingOrder() const;

    TEdgeScrollArea* scrollBox_ = nullptr;
    TFadingButton* hideTabButton_ = nullptr;
    struct TPlacedThumbnail {
        EffectId Effect;
        TThumbnail* Picture;
        TFittedLabel* Name;
    };
    std::vector<TPlacedThumbnail> thumbnails_;
    std::vector<TThumbnail*> hidden_; // Pencil3 .. Pencil6: made and wired, never shown
};

} // namespace pictomill
