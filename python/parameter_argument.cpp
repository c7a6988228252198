// SPDX-License-Identifier: Apache-2.0
#include "parameter_argument.h"

#include <string>

#include "effects/effect_catalogue.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace pictomill {

namespace {

// Fills render arguments left as None from a set of stored parameters. The stored side, whether a
// file or an object with attributes, is first turned into one dict with the same eight keys, so
// the merge has a single path. The effects are compared before anything is merged, because slider
// values only make sense for their own effect. Slider k is stored under SliderNames[k], so the
// order of that table must match the slider arrays.
constexpr const char* SliderNames[5] = {"p1", "p2", "p3", "p4", "p5"};
constexpr const char* Attributes[8] = {"effect", "p1", "p2",      "p3",
                                       "p4",     "p5", "brushes", "paint_over"};

bool IsPath(const py::handle& object) {
    return py::isinstance<py::str>(object) || py::isinstance<py::bytes>(object) ||
           py::hasattr(object, "__fspath__");
}

// The settings params hold, by the names render takes.
py::dict ParameterSettings(const py::handle& params) {
    // Paths are tested first: a plain str has no effect or p1 attribute and would be refused
    // below.
    if (IsPath(params))
        return ParameterDict(LoadParameterFile(PathArgument(params)));
    py::dict settings;
    for (const char* name : Attributes) {
        if (!py::hasattr(params, name))
            throw py::value_error("params must be a parameter file's name or what load_params "
                                  "returns, not " +
                                  py::repr(params).cast<std::string>());
        // Values are taken unconverted, so one may be None or of another type; CheckSameEffect
        // therefore tests for str before it casts.
        settings[name] = params.attr(name);
    }
    return settings;
}

// The effect named beside params, when it is another than theirs (an unknown name is left to
// the effect's own check, which lists the effects).
void CheckSameEffect(const py::handle& given, const py::handle& theirs) {
    if (given.is_none() || !py::isinstance<py::str>(given) || !py::isinstance<py::str>(theirs))
        return;
    const QString name = QString::fromStdString(given.cast<std::string>());
    const TEffectInfo* named = FindEffect(name);
    const TEffectInfo* kept = FindEffect(QString::fromStdString(theirs.cast<std::string>()));
    const bool surface = name.compare(QLatin1String("surface"), Qt::CaseInsensitive) == 0;
    // Catalogue entries are compared by pointer, not by spelling. "surface" counts as a known name
    // even if FindEffect returns null for it, so it is refused beside params for a catalogued
    // effect, while other unknown names pass.
    if ((named == nullptr && !surface) || kept == nullptr || named == kept)
        return;
    throw py::value_error("params are for " + std::string(kept->Title) + ", not " +
                          py::repr(given).cast<std::string>() +
                          ": leave effect out, or give the sliders without params");
}

// Only None counts as left out: a given 0 or False still wins over the kept value. The borrowed
// handle gains its own reference, so the result outlives the dict it came from.
py::object Either(const py::object& given, const py::handle& kept) {
    return given.is_none() ? py::reinterpret_borrow<py::object>(kept) : given;
}

} // namespace

TRenderArguments WithParameters(const TRenderArguments& given) {
    if (given.Params.is_none())
        return given;
    const py::dict kept = ParameterSettings(given.Params);
    CheckSameEffect(given.Effect, kept["effect"]);
    TRenderArguments arguments = given;
    arguments.Effect = Either(given.Effect, kept["effect"]);
    // For example, p2 given as 0.5 stays 0.5, while p3 left None takes kept["p3"].
    for (size_t k = 0; k < arguments.Sliders.size(); ++k)
        arguments.Sliders[k] = Either(given.Sliders[k], kept[SliderNames[k]]);
    // Custom brushes given choose their own set, whatever set the file names.
    if (given.CustomBrushes.is_none())
        arguments.Brushes = Either(given.Brushes, kept["brushes"]);
    arguments.PaintOver = Either(given.PaintOver, kept["paint_over"]);
    return arguments;
}

py::dict ParameterDict(const TParameterSet& set) {
    const TEffectInfo* info = FindEffect(set.Effect);
    // An effect that FindEffect does not know is stored as an empty name instead of raising here.
    py::dict settings("effect"_a = info ? info->ShortName : "");
    for (size_t k = 0; k < set.Sliders.size(); ++k)
        settings[SliderNames[k]] = set.Sliders[k];
    settings["brushes"] = BrushSetName(set.Brushes);
    // The flag is inverted: a set that starts from a blank canvas gives paint_over False.
    settings["paint_over"] = !set.StartFromBlankCanvas;
    return settings;
}

} // namespace pictomill
