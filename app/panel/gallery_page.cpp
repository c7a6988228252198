// SPDX-License-Identifier: Apache-2.0
#include "app/panel/gallery_page.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <vector>

#include "app/window/icons.h"
#include "app/panel/side_panel.h"
#include "app/panel/thumbnail.h"
#include "widgets/edge_scroll_area.h"
#include "widgets/fading_button.h"
#include "effects/pencil_sketch1.h"

namespace pictomill {

namespace {

// The fixed top block: for each of its sections the bar's y, the thumbnails' y and the caption.
struct TFixedSection {
    TGallerySection Section;
    int BarY;
    int ThumbnailY;
    const char* Caption;
};
constexpr TFixedSection FixedSections[] = {
    {TGallerySection::PencilSketch, 0, 48, QT_TR_NOOP("Pencil sketch effects")},
    {TGallerySection::PenAndInk, 190, 240, QT_TR_NOOP("Pen & Ink effects")},
    {TGallerySection::Painting, 380, 430, QT_TR_NOOP("Painting effects")},
};
constexpr int FixedPlaces = 2; // one row in each fixed section
constexpr int FixedBlockHeight = 560;
constexpr int FirstColumnX = 15;
constexpr int ColumnStep = 140;
constexpr int RowStep = 140;
constexpr int BarToThumbnails = 48;
constexpr int SectionGap = 2;

const TFixedSection* FixedSectionOf(const TGallerySlot& slot) {
    for (const TFixedSection& fixed : FixedSections)
        if (fixed.Section == slot.Section && slot.Place < FixedPlaces)
            return &fixed;
    return nullptr;
}

// The headings of the sections below the fixed block, as the translation table words them.
const char* FurtherCaption(TGallerySection section) {
    switch (section) {
    case TGallerySection::PencilSketch:
        return QT_TR_NOOP("Pencil sketch effects");
    case TGallerySection::PenAndInk:
        return QT_TR_NOOP("Pen & Ink sketch effects");
    case TGallerySection::Painting:
        return QT_TR_NOOP("Painting effects");
    case TGallerySection::Stylized:
        return QT_TR_NOOP("Stylized effects");
    }
    return "";
}

} // namespace

TGalleryPage::TGalleryPage(QWidget* parent)
    : TGalleryPage(Effects(), parent) {}

TGalleryPage::TGalleryPage(std::span<const TEffectInfo> effects, QWidget* parent)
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
    hideTabButton_->move(6, (header->height() - HidePanelSide) / 2);
    hideTabButton_->setToolTip(tr("Hide the panel"));

    scrollBox_ = new TEdgeScrollArea(this);
    scrollBox_->setObjectName("PresentedScrollBox1");
    auto* content = new QWidget;
    content->setObjectName("GalleryContent");
    content->setFixedSize(PanelWidth, PlaceThumbnails(content, effects));
    scrollBox_->setWidget(content);
    layout->addWidget(scrollBox_);

    // Four more thumbnails are never shown. Pencil3 would run the grey surface drawing and
    // Pencil5 Pencil Sketch 1; the other two have nothing to run.
    const std::array<std::pair<const char*, QPoint>, 4> hidden = {{{"Pencil3", {15, 1000}},
                                                                   {"Pencil4", {155, 1000}},
                                                                   {"Pencil5", {15, 1400}},
                                                                   {"Pencil6", {155, 1400}}}};
    for (const auto& [name, at] : hidden) {
        auto* thumbnail = new TThumbnail(QImage(), QString(), content);
        thumbnail->setObjectName(QLatin1String(name));
        thumbnail->move(at);
        thumbnail->hide();
        hidden_.push_back(thumbnail);
    }
    connect(hidden_[0], &TThumbnail::Clicked, this, &TGalleryPage::SurfaceDrawingChosen);
    connect(hidden_[2], &TThumbnail::Clicked, this,
            [this] { emit EffectChosen(PencilSketch1Effect.Id); });
}

int TGalleryPage::PlaceThumbnails(QWidget* content, std::span<const TEffectInfo> effects) {
    // The fixed block keeps its bars whatever the catalogue holds.
    for (const TFixedSection& fixed : FixedSections)
        AddSection(content, fixed.BarY, tr(fixed.Caption));
    for (const TEffectInfo& effect : effects)
        if (const TFixedSection* fixed = FixedSectionOf(effect.Gallery))
            AddThumbnail(content, effect,
                         {FirstColumnX + ColumnStep * effect.Gallery.Place, fixed->ThumbnailY});

    // Below it, section by section in the gallery's order, the entries that do not fit it.
    int y = FixedBlockHeight;
    for (const TGallerySection section : {TGallerySection::PencilSketch, TGallerySection::PenAndInk,
                                          TGallerySection::Painting, TGallerySection::Stylized}) {
        std::vector<const TEffectInfo*> further;
        for (const TEffectInfo& effect : effects)
            if (effect.Gallery.Section == section && !FixedSectionOf(effect.Gallery))
                further.push_back(&effect);
        if (further.empty())
            continue;
        std::stable_sort(further.begin(), further.end(), [](const auto* a, const auto* b) {
            return a->Gallery.Place < b->Gallery.Place;
        });
        AddSection(content, y, tr(FurtherCaption(section)));
        const int top = y + BarToThumbnails;
        for (std::size_t k = 0; k < further.size(); ++k)
            AddThumbnail(content, *further[k],
                         {FirstColumnX + ColumnStep * int(k % 2), top + RowStep * int(k / 2)});
        y = top + RowStep * int((further.size() + 1) / 2) + SectionGap;
    }
    return y;
}

void TGalleryPage::AddSection(QWidget* content, int y, const QString& caption) {
    auto* bar = new QLabel(caption, content);
    bar->setObjectName("SectionBar");
    bar->setGeometry(0, y, PanelWidth, 30);
    bar->setIndent(15);
}

void TGalleryPage::AddThumbnail(QWidget* content, const TEffectInfo& effect, QPoint at) {
    const QImage picture(
        QStringLiteral(":/pictomill/thumbnails/%1.png").arg(QLatin1String(effect.ShortName)));
    const QString hint = effect.Gallery.Hint ? tr(effect.Gallery.Hint) : QString();
    auto* thumbnail = new TThumbnail(picture, hint, content);
    thumbnail->setObjectName(QLatin1String(effect.ShortName));
    thumbnail->move(at);
    const EffectId id = effect.Id;
    connect(thumbnail, &TThumbnail::Clicked, this, [this, id] { emit EffectChosen(id); });
    thumbnails_.emplace_back(id, thumbnail);
}

TThumbnail* TGalleryPage::Thumbnail(EffectId id) const {
    for (const auto& [effect, thumbnail] : thumbnails_)
        if (effect == id)
            return thumbnail;
    return nullptr;
}

} // namespace pictomill
