/*
 * Turns the command-line arguments into an Options value in one pass from left to right. Each flag
 * either sets a field or takes the next argument as its value, and bad input ends the parse with
 * std::invalid_argument, so a caller gets a checked result or none. A flag given twice keeps its
 * last value.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>

namespace {
// Reads the whole text as one number. Empty text, trailing characters as in "12x", a leading plus
// or space, and values too large for T are refused, as is a minus sign when T is unsigned.
template <class T>
T number(const std::string& flag, const std::string& text) {
    T v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(flag + " needs a number, got \"" + text + "\"");
    return v;
}
}  // namespace

// Kept by hand beside parse(): a new flag has to be added in both.
const char* Options::usage() {
    return "usage: sluice [--headless] [--scene NAME] [--mission N] [--replay FILE] [--seconds S]\n"
           "              [--screenshot FILE.png] [--data-dir DIR] [--seed N] [--offline]\n"
           "              [--debug-physics] [--write-schema DIR] [--today YYYY-MM-DD]\n"
           "              [--profile]\n"
           "       sluice --check-mission N | --solve N [--part K/J] [--samples S] [--seed N]";
}

Options Options::parse(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop does not read it as a flag. The reference a was
        // bound before that and still names the flag in messages. A value that itself starts with
        // dashes is taken as it is.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--offline") o.offline = true;
        else if (a == "--debug-physics") o.debugPhysics = true;
        else if (a == "--profile") o.profile = o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--scene") o.scene = value();
        else if (a == "--replay") o.replay = value();
        else if (a == "--screenshot") {
            const std::string& file = value();
            // Names shorter than four characters get an empty ending and so fail the test below.
            // Mixed case such as ".Png" is refused too.
            const std::string ext = file.size() >= 4 ? file.substr(file.size() - 4) : "";
            if (ext != ".png" && ext != ".PNG") throw std::invalid_argument("--screenshot needs a .png file name, got \"" + file + "\"");
            o.screenshot = file;
        }
        else if (a == "--data-dir") o.dataDir = value();
        else if (a == "--write-schema") o.writeSchema = value();
        else if (a == "--today") {
            const std::string& text = value();
            o.today = sluice::Calendar::parse(text);
            if (!o.today) throw std::invalid_argument("--today needs a date YYYY-MM-DD, got \"" + text + "\"");
        }
        else if (a == "--mission" || a == "--check-mission" || a == "--solve") {
            int m = number<int>(a, value());
            // The three flags share this range but fill separate fields.
            if (m < 1 || m > 100) throw std::invalid_argument(a + " must be from 1 to 100, got " + std::to_string(m));
            (a == "--mission" ? o.mission : a == "--solve" ? o.solve : o.checkMission) = m;
        } else if (a == "--part") {
            const std::string& text = value();
            auto slash = text.find('/');
            if (slash == std::string::npos) throw std::invalid_argument("--part needs K/J, got \"" + text + "\"");
            o.part = number<int>(a, text.substr(0, slash));
            // Takes all after the first slash, so "1/2/3" fails as a number here.
            o.parts = number<int>(a, text.substr(slash + 1));
            // K counts from 0: four processes use 0/4 to 3/4. J must be at least 1 because the
            // solver takes a remainder by it.
            if (o.parts < 1 || o.part < 0 || o.part >= o.parts)
                throw std::invalid_argument("--part needs 0 <= K < J, got \"" + text + "\"");
        } else if (a == "--samples") {
            o.samples = number<int>(a, value());
            if (o.samples < 1) throw std::invalid_argument("--samples must be positive");
        } else if (a == "--seconds") {
            float s = number<float>(a, value());
            // Written as a negation so that "nan", which from_chars accepts, is refused as well;
            // isfinite stops "inf". By now args[i] is the value, not the flag.
            if (!(s > 0) || !std::isfinite(s))
                throw std::invalid_argument("--seconds must be a finite positive number, got \"" + args[i] + "\"");
            o.seconds = s;
        } else if (a == "--seed") o.seed = number<unsigned>(a, value());
        else throw std::invalid_argument("unknown argument \"" + a + "\"");
    }
    // Tested after the loop, so the order of the two flags does not matter. Both name what to load
    // first, and the Runner would let the scene win.
    if (o.scene && o.mission) throw std::invalid_argument("--scene and --mission exclude each other");
    return o;
}
