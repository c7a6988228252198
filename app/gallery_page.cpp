/*
 * Builds the effect gallery and turns clicks on its thumbnails into signals. The constructor lays
 * out a header above a scrolling area and places section bars and thumbnails at fixed points on
 * the area's content widget. A visible thumbnail carries its effect's id into EffectChosen and is
 * also listed for lookup by that id. The hidden thumbnails are kept in a separate list, which the
 * lookup does not search.
 */
#include "gallery_page.h"

#include <QLabel>
#include <QVBoxLayout>
#include <array>

#include "icons.h"
#include "side_panel.h"
#include "thumbnail.h"
#include "widgets/edge_scroll_area.h"
#include "widgets/fading_button.h"

namespace pictomill {

TGalleryPage::TGalleryPage(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QLabel(tr("Effects"), this);
    header->setObjectName("RectangleEffectsHeader");
    header->setFixedHeight(44);
    header->setAlignment(Qt::AlignCenter);
    layout->addWidget(header);
    hideTabButton_ = new TFadingButton(Icons::PanelAway(), HidePanelOpacity, header);
    hideTabButton_->setObjectName("HideTabButton");
    hideTabButton_->setFixedSize(HidePanelSide, HidePanelSide);
    // setFixedHeight() has already made the header 44 high, so the button can be centred here
    // before the layout has run.
    hideTabButton_->move(6, (header->height() - HidePanelSide) / 2);
    hideTabButton_->setToolTip(tr("Hide the panel"));

    scrollBox_ = new TEdgeScrollArea(this);
    scrollBox_->setObjectName("PresentedScrollBox1");
    auto* content = new QWidget;
    content->setObjectName("GalleryContent");
    // The children are placed by hand, with no layout to make the content grow. The last row
    // starts at 430, and a further section would need more than these 560.
    content->setFixedSize(PanelWidth, 560);
    scrollBox_->setWidget(content);
    layout->addWidget(scrollBox_);

    // Sections start 190 apart, at 0, 190 and 380, with the thumbnails 48 to 50 below the top of
    // their bar. The two columns are at x 15 and 155.
    AddSection(content, 0, tr("Pencil sketch effects"));
    AddThumbnail(content, EffectId::PencilSketch1, "pencil1", tr("Pencil sketch 1"), {15, 48});
    AddThumbnail(content, EffectId::PencilSketch2, "pencil2", tr("Pencil sketch 2"), {155, 48});
    AddSection(content, 190, tr("Pen & Ink effects"));
    AddThumbnail(content, EffectId::PenAndInk1, "penink1", QString(), {15, 240});
    AddSection(content, 380, tr("Painting effects"));
    AddThumbnail(content, EffectId::Painting1, "painting1", tr("Painting 1"), {15, 430});
    AddThumbnail(content, EffectId::Painting2, "painting2", tr("Painting 2"), {155, 430});

    // Four more thumbnails are never shown. Pencil3 would run the grey surface drawing and
    // Pencil5 Pencil Sketch 1; the other two have nothing to run.
    const std::array<std::pair<const char*, QPoint>, 4> hidden = {{{"Pencil3", {15, 1000}},
                                                                   {"Pencil4", {155, 1000}},
                                                                   {"Pencil5", {15, 1400}},
                                                                   {"Pencil6", {155, 1400}}}};
    // hidden_ is filled in the table's order, and the connections below pick entries by position:
    // 0 is Pencil3 and 2 is Pencil5. Reordering the table would wire the wrong ones.
    for (const auto& [name, at] : hidden) {
        auto* thumbnail = new TThumbnail(QImage(), QString(), content);
        thumbnail->setObjectName(QLatin1String(name));
        thumbnail->move(at);
        thumbnail->hide();
        hidden_.push_back(thumbnail);
    }
    connect(hidden_[0], &TThumbnail::Clicked, this, &TGalleryPage::SurfaceDrawingChosen);
    connect(hidden_[2], &TThumbnail::Clicked, this,
            [this] { emit EffectChosen(EffectId::PencilSketch1); });
}

// The bar belongs to the content widget and spans the panel's width. Its text indent of 15 lines
// up with the left thumbnail column.
void TGalleryPage::AddSection(QWidget* content, int y, const QString& caption) {
    auto* bar = new QLabel(caption, content);
    bar->setObjectName("SectionBar");
    bar->setGeometry(0, y, PanelWidth, 30);
    bar->setIndent(15);
}

void TGalleryPage::AddThumbnail(QWidget* content, EffectId id, const char* resource,
                                const QString& hint, QPoint at) {
    // The resource name is put into the path, so "pencil1" loads
    // ":/pictomill/thumbnails/pencil1.png".
    const QImage picture(
        QStringLiteral(":/pictomill/thumbnails/%1.png").arg(QLatin1String(resource)));
    auto* thumbnail = new TThumbnail(picture, hint, content);
    // The result of FindEffect() is used unchecked, so id must be one that the effect catalogue
    // holds.
    thumbnail->setObjectName(QLatin1String(FindEffect(id)->ShortName));
    thumbnail->move(at);
    // The id is captured by value because the parameter is gone by the time a click arrives.
    connect(thumbnail, &TThumbnail::Clicked, this, [this, id] { emit EffectChosen(id); });
    thumbnails_.emplace_back(id, thumbnail);
}

// Returns null for an id that no AddThumbnail() call was given. PencilSketch1 yields the visible
// thumbnail, not the hidden Pencil5 that emits the same effect.
TThumbnail* TGalleryPage::Thumbnail(EffectId id) const {
    for (const auto& [effect, thumbnail] : thumbnails_)
        if (effect == id)
            return thumbnail;
    return nullptr;
}

} // namespace pictomill
