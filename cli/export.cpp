// zeltorix-cli export: drawings to pictures in the formats of formats.h, from the plot walk.
#include <sched.h>

#include <cctype>
#include <filesystem>
#include <iostream>
#include <map>
#include <thread>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/drawingwalk.h"
#include "cli/formats.h"
#include "cli/inorder.h"
#include "cli/io.h"
#include "cli/picture.h"
#include "cli/progressline.h"
#include "cli/scene.h"
#include "cli/values.h"
#include "platform/graphics.h"
#include "platform/numbers.h"

namespace cli {

namespace {

// The help, its lists of formats from the formats' table.
std::string helpText() {
    // Exports drawings as picture files, several at a time if wanted. exportCommand first settles
    // the options, the format and one target for each drawing, then loads the library and font,
    // and hands groups of drawings to runInOrder. exportOne does the work for one drawing: it
    // reads it, picks the world area, derives the picture's size, renders in memory and writes.
    // Messages and exit codes travel back as JobOutcome values, from which the command shows
    // progress and forms its own exit code.
    const PictureFormat& first = defaultPictureFormat();
    std::string others;
    // Entries are told apart by address, so defaultPictureFormat must return a reference into the
    // very table that pictureFormats gives.
    for (const PictureFormat& f : pictureFormats())
        if (&f != &first) others += (others.empty() ? "" : ", ") + formatExtension(f);
    const std::string titles = listPictureFormats(formatTitle, ", ", " or ");
    const std::string names = listPictureFormats(formatName, ", ", " or ");
    const std::string raster = listPictureFormats(formatTitle, ", ", " and ", PictureKind::kRaster);
    return "usage: zeltorix-cli export [options] DRAWING.PIC...\n"
           "Draws each drawing as the editor and PLOT draw it (lines, symbols in their orientation\n"
           "and scale, labels in the stroke font), in true world proportions, as " +
           titles +
           ".\n"
           "  -o, --output PATH      the picture; with several drawings, or ending in '/', a\n"
           "                         directory that gets NAME" +
           first.extension + " (" + others +
           ") for each drawing.\n"
           "                         Default: beside each drawing\n"
           "  -f, --format FORMAT    " +
           names + "; default the output's extension, else " + first.name +
           "\n"
           "      --library NAME     symbol library (default electron), found as the editor finds\n"
           "                         it, or a file\n"
           "      --font NAME        stroke font (default linechar), likewise\n"
           "      --area X1,Y1,X2,Y2 world area mapped exactly onto the picture, y upwards\n"
           "                         (default: what is drawn, with a small margin; 'world' for\n"
           "                         the whole world)\n"
           "      --width LENGTH     picture width with its unit: 8in, 200mm, 20cm, 576pt (default\n"
           "                         8in); the height follows from the area\n"
           "      --dpi N            " +
           raster +
           ": pixels per inch (default 150)\n"
           "      --size N           " +
           raster +
           ": N pixels on the longer side, 1 to 32767 (instead\n"
           "                         of --width and --dpi; a thumbnail, say)\n"
           "      --antialias        " +
           raster +
           ": shade the pixels a line covers in part; without,\n"
           "                         every pixel is one of the two colours (a smaller, 1-bit image)\n"
           "      --colours SCHEME   paper: black on white (default); screen: the editor's colours\n"
           "  -j, --jobs N           drawings exported at once (default: one a processor); the\n"
           "                         files and messages are those of one at a time\n"
           "  -h, --help             this text\n"
           "On a terminal a progress line shows the drawings done: [ 312/1000] amp.PIC\n"
           "Exit codes: 0 done, 1 a drawing, library or font is damaged or cannot be read, or a\n"
           "picture cannot be written; 2 usage error.\n";
}

constexpr int kMaxPngSide = 32767;  // cairo's largest image

// What is the same for all drawings of a run. widthInches counts only while longerSide is 0, and
// area only when areaGiven is set; otherwise exportOne works out the area from each drawing.
struct ExportSettings {
    PictureSpec spec;
    double widthInches;
    int longerSide;  // --size; 0: from --width and --dpi
    bool areaGiven;
    WorldArea area;
};

// One drawing read, drawn and written to target; what went wrong in its messages.
JobOutcome exportOne(const ExportSettings& s, const std::string& in, const std::string& target, Scene& scene) {
    JobOutcome outcome;
    // Records the message and the failure code and returns a copy of the outcome, so that "return
    // fail(...)" ends the export in one step. Messages are collected here and not printed, because
    // drawings may be exported at the same time.
    const auto fail = [&outcome](const std::string& message) {
        outcome.messages += complaintLine(message);
        outcome.code = kExitFailed;
        return outcome;
    };
    std::string error;
    if (!loadDrawingFile(in, scene.drawing, error)) return fail(in + ": " + error);
    // drawnArea walks the drawing's lines, so the drawing must already be loaded.
    const WorldArea shown = s.areaGiven ? s.area : drawnArea(scene);
    PictureSpec pic = s.spec;
    // Height over width. The cast makes the division fractional: an area 1000 wide and 500 high
    // gives 0.5, where whole numbers would give 0.
    const double aspect = static_cast<double>(shown.y2 - shown.y1) / (shown.x2 - shown.x1);
    if (s.longerSide > 0) {
        // One inch on the longer side at that many pixels an inch.
        pic.dpi = s.longerSide;
        // The longer side becomes 72 points, one inch. With --size 640 and aspect 0.5 the picture
        // is 72 by 36 points, which at 640 dpi is 640 by 320 pixels; with aspect 2 it is 36 by 72
        // points, or 320 by 640 pixels.
        pic.widthPoints = aspect <= 1 ? 72 : 72 / aspect;
        pic.heightPoints = aspect <= 1 ? 72 * aspect : 72;
    } else {
        // There are 72 points to the inch: 8 inches give 576 points, and an aspect of 0.5 then a
        // height of 288.
        pic.widthPoints = s.widthInches * 72;
        pic.heightPoints = pic.widthPoints * aspect;
    }
    if (pic.format->kind == PictureKind::kRaster) {
        int w = 0, h = 0;
        pngSize(pic, w, h);
        // Tested before any drawing work, and for raster formats only. The limit is held against
        // the unrounded sizes; w and h serve just the message. A width of 8 inches passes at 4000
        // dpi (32000 pixels) and fails at 5000 (40000).
        if (pic.widthPoints / 72 * pic.dpi > kMaxPngSide || pic.heightPoints / 72 * pic.dpi > kMaxPngSide)
            return fail(in + ": a " + formatTitle(*pic.format) + " of " + std::to_string(w) + " by " +
                        std::to_string(h) +
                        " pixels is too large (at most 32767 a side): lower --width or --dpi");
    }
    std::string bytes;
    // The segments come in points of the final picture, so widthPoints must be settled by now. The
    // whole picture is built in bytes first, and a failed rendering leaves the target alone.
    if (!renderPicture(pic, pictureSegments(scene, shown, pic.widthPoints), bytes, error))
        return fail(in + ": " + error);
    if (!writeOutput(target, bytes, error)) return fail(target + ": " + error);
    return outcome;
}

// The inputs grouped by the file they write, each group in input order: a group runs as one
// task, so that of several drawings with one target the last written is the last given, as
// when they are exported one at a time.
std::vector<std::vector<size_t>> tasksBySameTarget(const std::vector<std::string>& targets) {
    std::vector<std::vector<size_t>> tasks;
    std::map<std::string, size_t> taskOf;
    for (size_t k = 0; k < targets.size(); ++k) {
        std::error_code ec;
        // Different spellings of one path must give one key, as "out/a.png" and "./out/a.png" do.
        // The weak form also accepts a file that does not exist yet; if resolving fails, the path
        // as written is the key.
        std::string key = std::filesystem::weakly_canonical(targets[k], ec).string();
        if (ec) key = targets[k];
        // emplace keeps an existing entry, so a repeated target finds its first group's number,
        // and a new one gets the number of the group added next. Targets a, b, a give the groups
        // {0, 2} and {1}.
        const auto [at, isNew] = taskOf.emplace(key, tasks.size());
        if (isNew) tasks.emplace_back();
        tasks[at->second].push_back(k);
    }
    return tasks;
}

// The processors this process may run on.
unsigned processorCount() {
    cpu_set_t set;
    // The affinity mask counts only the processors the process is allowed, which may be fewer than
    // the machine has. The call fails when the kernel's mask does not fit cpu_set_t, hence the
    // fallback below.
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    // hardware_concurrency may return 0 when it cannot tell; at least one job is needed.
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1;
}

constexpr unsigned kMaxJobs = 1024;

// Returns the extension with its dot, or nothing. Only the base name is searched, so the dot in
// "out.d/amp" does not count, and neither does a leading one, as in ".png".
std::string extensionOfPath(const std::string& path) {
    const std::string base = baseName(path);
    const size_t dot = base.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? std::string() : base.substr(dot);
}

}  // namespace

// The usage checks all return before the library, the font or a drawing is read, so a wrong
// command line writes no picture. The order matters where a check needs an earlier result, as
// --size needs the final format.
int exportCommand(const std::vector<std::string>& args) {
    static const std::vector<OptionSpec> specs = {
        {"output", 'o', true}, {"format", 'f', true}, {"library", 0, true},    {"font", 0, true},
        {"area", 0, true},     {"width", 0, true},    {"dpi", 0, true},        {"colours", 0, true},
        {"colors", 0, true},   {"size", 0, true},     {"antialias", 0, false}, {"jobs", 'j', true},
        {"help", 'h', false}};
    ParsedArgs a;
    std::string error;
    if (!parseArgs(args, specs, a, error)) return usageError("export", error);
    if (a.has("help")) {
        std::cout << helpText();
        return kExitOk;
    }
    if (a.positional.empty()) return usageError("export", "no drawing given");

    // Without --format or an output extension, spec.format keeps the value PictureSpec starts
    // with; the code below dereferences it, so that default must not be null.
    PictureSpec spec;
    const bool formatGiven = a.has("format");
    if (formatGiven) {
        spec.format = findPictureFormat(a.value("format"));
        if (!spec.format)
            return usageError("export", "unknown --format '" + a.value("format") + "' (" +
                                            listPictureFormats(formatName, ", ", " or ") + ")");
    }
    double widthInches = 8;
    if (a.has("width") && !parseLength(a.value("width"), widthInches, error)) return usageError("export", error);
    if (a.has("dpi")) {
        const std::string d = a.value("dpi");
        if (!plat::readDecimal(d, spec.dpi) || spec.dpi <= 0)
            return usageError("export", "--dpi needs a positive number, not '" + d + "'");
    }
    int longerSide = 0;  // --size; 0: from --width and --dpi
    if (a.has("size")) {
        const std::string v = a.value("size");
        long n = 0;
        if (!plat::readWhole(v, n) || n < 1 || n > kMaxPngSide)
            return usageError("export",
                              "--size needs a whole number of pixels from 1 to 32767, not '" + v + "'");
        if (a.has("width") || a.has("dpi"))
            return usageError("export", "--size takes the place of --width and --dpi");
        longerSide = static_cast<int>(n);
    }
    spec.antialias = a.has("antialias");
    // Both spellings are accepted: colours wins if both are given, then colors, then paper.
    const std::string scheme = a.value("colours", a.value("colors", "paper"));
    if (scheme == "screen") {
        // The editor's screen: the drawing colour (palette entry 15, white) on colour 0.
        spec.foreground = plat::egaColourRgb(63);
        spec.background = plat::egaColourRgb(0);
    } else if (scheme != "paper") {
        return usageError("export", "unknown --colours '" + scheme + "' (paper or screen)");
    }
    unsigned jobs = processorCount();
    if (a.has("jobs")) {
        long j = 0;
        if (!plat::readWhole(a.value("jobs"), j) || j < 1 || j > kMaxJobs)
            return usageError("export", "-j needs a number of jobs from 1 to " + std::to_string(kMaxJobs) +
                                            ", not '" + a.value("jobs") + "'");
        jobs = static_cast<unsigned>(j);
    }
    WorldArea area;
    const bool areaGiven = a.has("area");
    if (areaGiven && !parseArea(a.value("area"), area, error)) return usageError("export", error);

    const std::string out = a.value("output");
    // A trailing '/' marks a directory even before it exists. This also decides where the format
    // comes from, since a directory's name is not searched for a picture extension.
    const bool intoDirectory = !out.empty() && (out.back() == '/' || isDirectory(out));
    if (a.positional.size() > 1 && !out.empty() && !intoDirectory)
        return usageError("export", "several drawings need -o DIRECTORY");
    // The extension chooses the format only for a single output file and only without --format,
    // which takes precedence.
    if (!out.empty() && !intoDirectory && !formatGiven) {
        spec.format = findPictureFormat(extensionOfPath(out));
        if (!spec.format)
            return usageError("export", out + ": give the picture's extension (" +
                                            listPictureFormats(formatExtension, ", ", ", ") + ") or --format");
    }
    // Must follow the block above, because the output's extension may just have changed the
    // format.
    if (longerSide > 0 && spec.format->kind != PictureKind::kRaster)
        return usageError("export", "--size is for " +
                                        listPictureFormats(formatTitle, ", ", " and ", PictureKind::kRaster) +
                                        " pictures");
    if (intoDirectory) {
        std::error_code ec;
        std::filesystem::create_directories(out, ec);
    }

    Scene scene;
    // A library or font that cannot be loaded ends the run before any drawing is read.
    if (!loadLibraryAndFont(a.value("library"), a.value("font"), scene, error)) {
        complain(error);
        return kExitFailed;
    }

    ExportSettings settings{spec, widthInches, longerSide, areaGiven, area};
    const size_t n = a.positional.size();
    std::vector<std::string> targets;
    // targets[k] belongs to a.positional[k]; the grouping and both callbacks below rely on this
    // shared index.
    for (const std::string& in : a.positional) {
        const std::string ext = spec.format->extension;
        targets.push_back(out.empty()     ? replaceExtension(in, ext)
                          : intoDirectory ? outputPath(out, replaceExtension(baseName(in), ext))
                                          : out);
    }
    const std::vector<std::vector<size_t>> tasks = tasksBySameTarget(targets);
    int rc = kExitOk;
    ProgressLine progress(stderrIsTerminal(), n);
    runInOrder(
        tasks, jobs,
        [&](size_t task) {
            // The group's drawings run one after another in input order, with one outcome for
            // each, failed ones included.
            std::vector<JobOutcome> outcomes;
            for (const size_t k : tasks[task])
                outcomes.push_back(exportOne(settings, a.positional[k], targets[k], scene));
            return outcomes;
        },
        [&](size_t k, const JobOutcome& outcome) {
            // A later success does not reset rc, so one failed drawing is enough for the whole run
            // to report failure.
            if (outcome.code != kExitOk) rc = outcome.code;
            progress.show(k + 1, a.positional[k], outcome.messages);
        });
    progress.end();
    return rc;
}

}  // namespace cli
