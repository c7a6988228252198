#include "render_options.h"

#include <QFileInfo>

#include "effects/brush_sets.h"
#include "effects/repository.h"

namespace pictomill {

namespace {

QString AvailableEffects() {
    QStringList names;
    for (const TEffectInfo& info : Effects())
        names << QStringLiteral("%1 (\"%2\")")
                     .arg(QLatin1String(info.ShortName), QLatin1String(info.Title));
    names << QStringLiteral("surface (the grey surface drawing)");
    return names.join(QStringLiteral(", "));
}

std::optional<double> SliderValue(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !(value >= 0 && value <= 255))
        return std::nullopt;
    return value;
}

std::optional<QPointF> Anchor(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    bool okX = false;
    bool okY = false;
    if (parts.size() != 2)
        return std::nullopt;
    const double x = parts[0].toDouble(&okX);
    const double y = parts[1].toDouble(&okY);
    if (!okX || !okY)
        return std::nullopt;
    return QPointF(x, y);
}

// A painted set by name; the custom set comes with --custom-brushes, not by name.
std::optional<TBrushSet> BrushSet(const QString& text) {
    const std::optional<TBrushSet> set = FindBrushSet(text);
    return set == TBrushSet::Custom ? std::nullopt : set;
}

std::optional<TOutputFormat> Format(const QString& text) {
    const QString name = text.toLower();
    if (name == QLatin1String("jpg") || name == QLatin1String("jpeg"))
        return TOutputFormat::Jpeg;
    if (name == QLatin1String("png"))
        return TOutputFormat::Png;
    return std::nullopt;
}

std::optional<int> Jobs(const QString& text) {
    bool ok = false;
    const int jobs = text.toInt(&ok);
    return ok && jobs >= 1 ? std::optional<int>(jobs) : std::nullopt;
}

TParseResult Error(const QString& message) {
    return {std::nullopt, message, false};
}

void SetSliders(TRenderOptions& options, const std::array<std::optional<double>, 5>& sliders) {
    const TEffectInfo* info = FindEffect(options.Effect);
    for (size_t k = 0; k < sliders.size(); ++k)
        options.Sliders[k] = sliders[k].value_or(info->Defaults[k]);
}

// The batch form: every positional argument is an input. Brushes are not guessed back from the
// end here, as they are for INPUT OUTPUT: the inputs go before --custom-brushes.
TParseResult FinishBatch(TRenderOptions options,
                         const std::array<std::optional<double>, 5>& sliders,
                         const QStringList& positional) {
    if (options.Preview)
        return Error(QStringLiteral("--preview renders one picture; it does not go with "
                                    "--output-dir"));
    if (positional.isEmpty())
        return Error(QStringLiteral("--output-dir needs one or more INPUT pictures (put them "
                                    "before --custom-brushes)"));
    options.Inputs = positional;
    SetSliders(options, sliders);
    return {options, QString(), false};
}

} // namespace

QString RenderUsage() {
    return QStringLiteral(
               "usage: pictomill-render [--effect NAME] [--p1 V] ... [--p5 V] [--preview]\n"
               "                        [--anchor X,Y] [--brushes SET] [--custom-brushes FILE...]\n"
               "                        [--paint-over] [--quiet] [--timings] INPUT OUTPUT\n"
               "       pictomill-render [the same options but --preview] --output-dir DIR\n"
               "                        [--jobs N] [--overwrite] [--format jpg|png] INPUT...\n"
               "\n"
               "Renders INPUT (a JPEG, PNG, BMP or TIFF file, or --sample for the built-in\n"
               "sample picture) with one effect and writes OUTPUT (.jpg, .png, .bmp ...;\n"
               "a name without an extension gets .jpg).\n"
               "With --output-dir, renders every INPUT and writes DIR/NAME.jpg (or .png) for\n"
               "each, several pictures at a time, each exactly as a single run writes it.\n"
               "\n"
               "  --effect NAME   %1; default pencil1\n"
               "  --p1 .. --p5 V  slider values 0..255 (fractions allowed); the effect's\n"
               "                  defaults otherwise\n"
               "  --preview       render only the 280 x 280 preview square\n"
               "  --anchor X,Y    top-left corner of the preview square in the picture;\n"
               "                  default 180,20\n"
               "  --brushes SET   oil-painting, watercolor, crosshatching or oil-pastel\n"
               "  --custom-brushes FILE...\n"
               "                  paint with brushes made from these pictures (at most 240)\n"
               "  --paint-over    paint over the picture instead of a blank canvas\n"
               "  --quiet         no progress bar\n"
               "  --timings       print decode, effect and encode times and the peak memory\n"
               "                  on standard error\n"
               "  --output-dir DIR  write one picture per INPUT into DIR (made if missing)\n"
               "  --jobs N        pictures rendered side by side, sharing N cores; default\n"
               "                  one per core\n"
               "  --overwrite     replace files already in DIR; otherwise they are skipped\n"
               "  --format F      jpg (default) or png\n"
               "\n"
               "Ctrl-C stops the rendering, writes nothing and exits 130; in a batch the\n"
               "pictures already written stay. A batch exits 1 when any picture failed.\n")
        .arg(AvailableEffects());
}

TParseResult ParseRenderOptions(const QStringList& arguments) {
    TRenderOptions options;
    std::array<std::optional<double>, 5> sliders;
    QStringList positional;
    QStringList batchOnly; // options that make sense only with --output-dir

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments[++i];
        };
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
            return {std::nullopt, RenderUsage(), true};
        if (arg == QLatin1String("--preview")) {
            options.Preview = true;
        } else if (arg == QLatin1String("--paint-over")) {
            options.StartFromBlankCanvas = false;
        } else if (arg == QLatin1String("--quiet")) {
            options.Quiet = true;
        } else if (arg == QLatin1String("--timings")) {
            options.Timings = true;
        } else if (arg == QLatin1String("--sample")) {
            positional << QLatin1String(SamplePicturePath); // stands where INPUT would
        } else if (arg == QLatin1String("--effect")) {
            const auto name = value();
            options.SurfaceDrawing =
                name && name->compare(QLatin1String("surface"), Qt::CaseInsensitive) == 0;
            if (options.SurfaceDrawing)
                continue;
            const TEffectInfo* info = name ? FindEffect(*name) : nullptr;
            if (!info)
                return Error(QStringLiteral("unknown effect '%1'; available: %2")
                                 .arg(name.value_or(QString()), AvailableEffects()));
            options.Effect = info->Id;
        } else if (arg.size() == 4 && arg.startsWith(QLatin1String("--p")) &&
                   arg[3] >= QLatin1Char('1') && arg[3] <= QLatin1Char('5')) {
            const auto text = value();
            const auto slider = text ? SliderValue(*text) : std::nullopt;
            if (!slider)
                return Error(QStringLiteral("%1 takes a number from 0 to 255").arg(arg));
            sliders[size_t(arg[3].digitValue() - 1)] = slider;
        } else if (arg == QLatin1String("--anchor")) {
            const auto text = value();
            const auto anchor = text ? Anchor(*text) : std::nullopt;
            if (!anchor)
                return Error(QStringLiteral("--anchor takes X,Y, e.g. --anchor 180,20"));
            options.Anchor = *anchor;
        } else if (arg == QLatin1String("--brushes")) {
            const auto text = value();
            const auto set = text ? BrushSet(*text) : std::nullopt;
            if (!set)
                return Error(QStringLiteral("--brushes takes oil-painting, watercolor, "
                                            "crosshatching or oil-pastel"));
            options.Brushes = *set;
        } else if (arg == QLatin1String("--output-dir")) {
            const auto folder = value();
            if (!folder || folder->isEmpty())
                return Error(QStringLiteral("--output-dir takes a folder"));
            options.OutputDir = *folder;
        } else if (arg == QLatin1String("--jobs")) {
            const auto text = value();
            const auto jobs = text ? Jobs(*text) : std::nullopt;
            if (!jobs)
                return Error(QStringLiteral("--jobs takes a whole number of 1 or more"));
            options.Jobs = *jobs;
            batchOnly << arg;
        } else if (arg == QLatin1String("--overwrite")) {
            options.Overwrite = true;
            batchOnly << arg;
        } else if (arg == QLatin1String("--format")) {
            const auto text = value();
            const auto format = text ? Format(*text) : std::nullopt;
            if (!format)
                return Error(QStringLiteral("--format takes jpg or png"));
            options.Format = *format;
            batchOnly << arg;
        } else if (arg == QLatin1String("--custom-brushes")) {
            while (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1String("--")))
                options.CustomBrushes << arguments[++i];
            if (options.CustomBrushes.isEmpty())
                return Error(QStringLiteral("--custom-brushes takes one or more picture files"));
            options.Brushes = TBrushSet::Custom;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return Error(QStringLiteral("unknown option '%1'").arg(arg));
        } else {
            positional << arg;
        }
    }
    if (options.IsBatch())
        return FinishBatch(options, sliders, positional);
    if (!batchOnly.isEmpty())
        return Error(QStringLiteral("%1 goes with --output-dir").arg(batchOnly.first()));
    // INPUT and OUTPUT may have been taken for brushes: they are the last two arguments.
    while (positional.size() < 2 && options.CustomBrushes.size() > 1)
        positional.prepend(options.CustomBrushes.takeLast());
    if (positional.size() != 2)
        return Error(QStringLiteral("expected INPUT and OUTPUT"));
    if (options.SurfaceDrawing && options.Preview)
        return Error(QStringLiteral("the surface drawing has no preview"));
    options.Input = positional[0];
    // As in the window's save dialog, a name without an extension is a JPEG file.
    options.Output =
        QFileInfo(positional[1]).suffix().isEmpty() ? positional[1] + ".jpg" : positional[1];
    SetSliders(options, sliders);
    return {options, QString(), false};
}

TRunRecipe RunRecipe(const TRenderOptions& options) {
    TRunRecipe recipe;
    recipe.Effect = options.Effect;
    recipe.SurfaceDrawing = options.SurfaceDrawing;
    recipe.Preview = options.Preview;
    recipe.Panel = {options.Sliders, options.Anchor, options.StartFromBlankCanvas, options.Brushes};
    return recipe;
}

} // namespace pictomill
