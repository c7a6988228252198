// SPDX-License-Identifier: Apache-2.0
#include "render_settings.h"

#include <cmath>
#include <string>

#include "effects/effect_catalogue.h"
#include "effects/host/slider_values.h"
#include "parameter_argument.h"
#include "raster/file_name.h"

namespace py = pybind11;

namespace pictomill {

namespace {

// Not a catalogue entry: SetEffect matches this name itself, ignoring case, and EffectNames adds
// it to the list by hand.
constexpr const char* SurfaceName = "surface";
// The effect of a render that names none, as the renderer's.
constexpr const char* DefaultEffect = "pencil1";

std::string Text(const QString& text) {
    return text.toStdString();
}

std::string EffectNames() {
    std::string names;
    for (const TEffectInfo& info : Effects())
        names += std::string(info.ShortName) + ", ";
    return names + SurfaceName;
}

// Chooses what the recipe draws: a catalogue effect through recipe.Effect, or the surface drawing
// through the SurfaceDrawing flag, which leaves recipe.Effect at its initial value. Sliders and
// SetPreview depend on the outcome, so this runs before them.
void SetEffect(TRunRecipe& recipe, const py::handle& given) {
    const py::object effect =
        given.is_none() ? py::str(DefaultEffect) : py::reinterpret_borrow<py::object>(given);
    if (!py::isinstance<py::str>(effect))
        throw py::value_error("effect must be a name such as 'pencil1' or 'Pencil Sketch 1'");
    const QString name = QString::fromStdString(effect.cast<std::string>());
    if (name.compare(QLatin1String(SurfaceName), Qt::CaseInsensitive) == 0) {
        recipe.SurfaceDrawing = true;
        return;
    }
    const TEffectInfo* info = FindEffect(name);
    if (info == nullptr)
        throw py::value_error("unknown effect '" + Text(name) + "'; available: " + EffectNames());
    recipe.Effect = info->Id;
}

// A slider value: a real number 0..255 (fractions allowed), or None for the effect's default;
// snapped and held as the window's slider holds it, so the renderer's pixels follow.
double SliderValue(const py::handle& value, int k, double fallback) {
    // The default is snapped like a given number, so leaving a slider out and passing its default
    // give the same value.
    if (value.is_none())
        return SnappedSliderValue(k, fallback);
    // k counts from 0 while the Python names count from 1: k = 0 is reported as p1.
    const std::string name = "p" + std::to_string(k + 1);
    // A Python bool has __float__ too, so without its own test True would pass as 1.0.
    if (py::isinstance<py::bool_>(value) || py::isinstance<py::str>(value) ||
        !py::hasattr(value, "__float__"))
        throw py::value_error(name + " must be a number from 0 to 255");
    const double number = py::float_(py::reinterpret_borrow<py::object>(value)).cast<double>();
    // Written as a negated range so that NaN, which fails both comparisons, is refused along with
    // numbers outside it.
    if (!(number >= 0 && number <= 255))
        throw py::value_error(name + " must lie in 0..255, not " +
                              py::repr(value).cast<std::string>());
    return SnappedSliderValue(k, number);
}

// An empty result means "not given" to SetBrushes, so a list that is given but empty raises
// instead of passing for None.
QStringList CustomBrushFiles(const py::handle& files) {
    QStringList names;
    if (files.is_none())
        return names;
    // A str can be iterated as well: 'a.png' would otherwise be read as five files, each named by
    // one character.
    if (py::isinstance<py::str>(files) || py::isinstance<py::bytes>(files))
        throw py::value_error("custom_brushes must be a list of picture files, not one name");
    for (const py::handle file : py::iter(files))
        names << PathArgument(file);
    if (names.isEmpty())
        throw py::value_error("custom_brushes must name at least one picture file");
    return names;
}

// The brush set named, or nothing for None.
std::optional<TBrushSet> BrushSet(const py::handle& brushes) {
    if (brushes.is_none())
        return std::nullopt;
    // An argument that is not a str leaves the set empty, so it ends in the same error as an
    // unknown name.
    std::optional<TBrushSet> set;
    if (py::isinstance<py::str>(brushes))
        set = FindBrushSet(QString::fromStdString(brushes.cast<std::string>()));
    if (!set)
        throw py::value_error("brushes must be 'oil-painting', 'watercolor', "
                              "'crosshatching', 'oil-pastel' or 'custom', not " +
                              py::repr(brushes).cast<std::string>());
    return set;
}

// Settles the brush set and its pictures together. Pictures alone select the custom set, pictures
// with another named set are refused, and the custom set without pictures is refused too, so
// settings that pass have either both or neither.
void SetBrushes(TRenderSettings& settings, const TRenderArguments& arguments) {
    settings.CustomBrushes = CustomBrushFiles(arguments.CustomBrushes);
    std::optional<TBrushSet> set = BrushSet(arguments.Brushes);
    if (!settings.CustomBrushes.isEmpty()) {
        if (set && set != TBrushSet::Custom)
            throw py::value_error("custom_brushes paint with the custom set; brushes cannot be " +
                                  std::string(BrushSetName(*set)) + " as well");
        set = TBrushSet::Custom;
    } else if (set == TBrushSet::Custom) {
        // The custom set may have been asked for by the parameter file and not by the brushes
        // argument, so the message depends on whether params were given.
        throw py::value_error(arguments.Params.is_none()
                                  ? "brushes='custom' needs custom_brushes, the pictures to "
                                    "make them of"
                                  : "params ask for custom brushes: give their pictures with "
                                    "custom_brushes");
    }
    // With no set named and no pictures, the recipe keeps the brushes it was constructed with.
    if (set)
        settings.Recipe.Panel.Brushes = *set;
}

// Reads recipe.SurfaceDrawing, so SetEffect must have run. The corner is checked for type and
// finiteness only; the picture's size is not known here, so a negative or distant corner passes.
void SetPreview(TRunRecipe& recipe, const py::handle& anchor) {
    if (anchor.is_none())
        return;
    if (recipe.SurfaceDrawing)
        throw py::value_error("the surface drawing has no preview: preview_anchor must be None");
    const std::string usage = "preview_anchor must be a pair of numbers (x, y), the preview "
                              "square's top-left corner in the picture";
    // A two-letter str is also a sequence of length 2, hence its own test. The length is asked
    // last, once the argument is known to be a sequence.
    if (!py::isinstance<py::sequence>(anchor) || py::isinstance<py::str>(anchor) ||
        py::len(anchor) != 2)
        throw py::value_error(usage);
    const auto pair = py::reinterpret_borrow<py::sequence>(anchor);
    double xy[2];
    for (int k = 0; k < 2; ++k) {
        const py::object value = pair[k];
        // bool is a subclass of int in Python, so (True, 3) would otherwise count as a pair of
        // numbers.
        if (py::isinstance<py::bool_>(value) ||
            (!py::isinstance<py::int_>(value) && !py::isinstance<py::float_>(value)))
            throw py::value_error(usage);
        xy[k] = value.cast<double>();
        // float('nan') and float('inf') pass the type test above and are stopped here.
        if (!std::isfinite(xy[k]))
            throw py::value_error(usage);
    }
    recipe.Preview = true;
    recipe.Panel.Anchor = QPointF(xy[0], xy[1]);
}

// paint_over: True or False; None (not given) is False, the blank canvas.
bool PaintOver(const py::handle& paintOver) {
    if (paintOver.is_none())
        return false;
    // pybind11 reports a failed conversion as cast_error, which Python would see as RuntimeError;
    // it is turned into the ValueError that bad settings raise.
    try {
        return py::cast<bool>(paintOver); // numpy's booleans and 0 or 1 as well
    } catch (const py::cast_error&) {
        throw py::value_error("paint_over must be True or False, not " +
                              py::repr(paintOver).cast<std::string>());
    }
}

// The five sliders as the window's sliders would hold them, the effect's defaults for None.
TSliderValues Sliders(const TRenderArguments& arguments, EffectId effect) {
    // The surface drawing has no sliders; its recipe keeps the first effect's defaults unread.
    const TEffectInfo* info = FindEffect(effect);
    TSliderValues sliders{};
    for (int k = 0; k < 5; ++k)
        sliders[size_t(k)] =
            SliderValue(arguments.Sliders[size_t(k)], k, info->Defaults[size_t(k)]);
    return sliders;
}

std::optional<int> Threads(const py::handle& threads) {
    if (threads.is_none())
        return std::nullopt;
    // Compared as Python integers, which may be larger than any C++ one.
    constexpr int MostThreads = 1 << 20; // far past any machine's cores
    // The type test comes first, so the comparisons only ever see integers. bool is excluded
    // because True would mean one thread.
    if (!py::isinstance<py::int_>(threads) || py::isinstance<py::bool_>(threads) ||
        threads < py::int_(1) || threads > py::int_(MostThreads))
        throw py::value_error("threads must be a whole number from 1 to " +
                              std::to_string(MostThreads) + ", or None for one per core");
    // The range check above guarantees that the value fits an int.
    return threads.cast<int>();
}

} // namespace

// A wrong argument type raises TypeError inside os.fsencode, and that Python exception passes
// through unchanged.
QString PathArgument(const py::handle& path) {
    // The name's bytes as the file system holds them (os.fsencode undoes the surrogate escapes
    // os.fsdecode gives undecodable bytes), held as every front door holds a name whose bytes
    // need not be UTF-8 (file_name.h).
    const py::bytes encoded = py::module_::import("os").attr("fsencode")(path);
    const std::string bytes = encoded;
    return FileNameFromBytes(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

TRenderSettings ParseRenderSettings(const TRenderArguments& given) {
    // Merged before anything is checked, so values from a parameter file go through the same tests
    // as values passed directly.
    const TRenderArguments arguments = WithParameters(given);
    TRenderSettings settings;
    TRunRecipe& recipe = settings.Recipe;
    SetEffect(recipe, arguments.Effect);
    // Needs the effect already set, since the defaults for sliders left at None are looked up by
    // it.
    recipe.Panel.Sliders = Sliders(arguments, recipe.Effect);
    // The recipe holds the opposite sense: paint_over=True means not starting from a blank canvas.
    recipe.Panel.StartFromBlankCanvas = !PaintOver(arguments.PaintOver);
    SetBrushes(settings, arguments);
    SetPreview(recipe, arguments.PreviewAnchor);
    settings.Threads = Threads(arguments.Threads);
    return settings;
}

// Uses the same helpers as ParseRenderSettings, but calls BrushSet directly and not SetBrushes, so
// the custom set is accepted without pictures.
TParameterSet ParseParameterSet(const TRenderArguments& given) {
    const TRenderArguments arguments = WithParameters(given);
    TRunRecipe recipe;
    SetEffect(recipe, arguments.Effect);
    if (recipe.SurfaceDrawing)
        throw py::value_error("the surface drawing has no settings to keep in a parameter file");
    TParameterSet set;
    set.Effect = recipe.Effect;
    set.Sliders = Sliders(arguments, recipe.Effect);
    // A parameter set needs a definite brush set, so None is stored as oil painting.
    set.Brushes = BrushSet(arguments.Brushes).value_or(TBrushSet::OilPainting);
    set.StartFromBlankCanvas = !PaintOver(arguments.PaintOver);
    return set;
}

} // namespace pictomill
