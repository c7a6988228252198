// SPDX-License-Identifier: Apache-2.0
#include "app/panel/gallery_page.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/panel/side_panel.h"
#include "app/panel/thumbnail.h"
#include "app/window/icons.h"
#include "effects/pencil_sketch1.h"
#include "widgets/edge_scroll_area.h"
#include "widgets/fading_button.h"
#include "widgets/fitted_label.h"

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
constexpr int FirstColumnX = 15;
constexpr int ColumnStep = 140;
constexpr int RowStep = 140;
constexpr int BarToThumbnails = 48;
constexpr int SectionGap = 2;
// The effect's name stands in the gap under its thumbnail (20 high before the next row, 22
// before the next section bar), as wide as a column.
constexpr int NameGap = 1;
constexpr int NameHeight = 18;
// The block ends a section gap under the names of its painting row (thumbnails at 430, names
// from 551 to 569).
constexpr int FixedBlockHeight = 572;
// A long name (some languages take twice the letters) is set smaller rather than cut.
constexpr int NamePixelSize = 12;
constexpr int SmallestNamePixelSize = 9;
constexpr int NameWidth = ColumnStep;
// Scrolling to a focused thumbnail shows its section bar above it and its name below.
constexpr int FocusMargin = BarToThumbnails;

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
    ChainTabOrder();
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
    const QString title = tr(effect.Title);
    thumbnail->setAccessibleName(title);
    thumbnail->installEventFilter(this);
    const EffectId id = effect.Id;
    connect(thumbnail, &TThumbnail::Clicked, this, [this, id] { emit EffectChosen(id); });

    auto* name = new TFittedLabel(title, SmallestNamePixelSize, content);
    name->setObjectName("ThumbnailName");
    name->setGeometry(at.x() + (thumbnail->width() - NameWidth) / 2,
                      at.y() + thumbnail->height() + NameGap, NameWidth, NameHeight);
    name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font = name->font();
    font.setPixelSize(NamePixelSize);
    name->setFont(font);
    QPalette palette = name->palette();
    palette.setColor(QPalette::WindowText, QColor(0xD8, 0xD8, 0xD8));
    name->setPalette(palette);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    thumbnails_.push_back({id, thumbnail, name});
}

TThumbnail* TGalleryPage::Thumbnail(EffectId id) const {
    for (const TPlacedThumbnail& placed : thumbnails_)
        if (placed.Effect == id)
            return placed.Picture;
    return nullptr;
}

TFittedLabel* TGalleryPage::ThumbnailName(EffectId id) const {
    for (const TPlacedThumbnail& placed : thumbnails_)
        if (placed.Effect == id)
            return placed.Name;
    return nullptr;
}

void TGalleryPage::FocusThumbnail(EffectId id) {
    if (TThumbnail* thumbnail = Thumbnail(id)) {
        thumbnail->setFocus(Qt::OtherFocusReason);
        scrollBox_->ensureWidgetVisible(thumbnail, 0, FocusMargin);
    }
}

std::vector<TThumbnail*> TGalleryPage::ReadingOrder() const {
    std::vector<TThumbnail*> order;
    for (const TPlacedThumbnail& placed : thumbnails_)
        order.push_back(placed.Picture);
    std::stable_sort(order.begin(), order.end(), [](const TThumbnail* a, const TThumbnail* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    return order;
}

void TGalleryPage::ChainTabOrder() {
    const std::vector<TThumbnail*> order = ReadingOrder();
    for (std::size_t k = 1; k < order.size(); ++k)
        setTabOrder(order[k - 1], order[k]);
}

TThumbnail* TGalleryPage::ThumbnailBeside(const TThumbnail* from, int key) const {
    const std::vector<TThumbnail*> order = ReadingOrder();
    const auto at = std::find(order.begin(), order.end(), from);
    if (at == order.end())
        return nullptr;
    switch (key) {
    case Qt::Key_Home:
        return order.front();
    case Qt::Key_End:
        return order.back();
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // The thumbnails stand where their slots put them in any language, so the arrows go
        // the way they point.
        if (key == Qt::Key_Right)
            return at + 1 == order.end() ? nullptr : *(at + 1);
        return at == order.begin() ? nullptr : *(at - 1);
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The nearest row that way, then the thumbnail of that row nearest in x.
        const bool down = key == Qt::Key_Down;
        TThumbnail* best = nullptr;
        for (TThumbnail* other : order) {
            if (down ? other->y() <= from->y() : other->y() >= from->y())
                continue;
            const auto distance = [from](const TThumbnail* t) {
                return std::pair(std::abs(t->y() - from->y()), std::abs(t->x() - from->x()));
            };
            if (!best || distance(other) < distance(best))
                best = other;
        }
        return best;
    }
    default:
        return nullptr;
    }
}

bool TGalleryPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down &&
        key != Qt::Key_Home && key != Qt::Key_End)
        return QWidget::eventFilter(watched, event);
    const auto* from = qobject_cast<const TThumbnail*>(watched);
    if (!from)
        return QWidget::eventFilter(watched, event);
    // Taken at the grid's ends too, or the scroll area would scroll the focus out of sight.
    if (TThumbnail* next = ThumbnailBeside(from, key)) {
        next->setFocus(Qt::TabFocusReason);
        scrollBox_->ensureWidgetVisible(next, 0, FocusMargin);
    }
    return true;
}

} // namespace pictomill
