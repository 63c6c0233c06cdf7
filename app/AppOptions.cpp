/*
 * Turns the command line into one AppOptions value or an error message. Parse walks the arguments
 * once from left to right, an option with a value moving the index past it, and then checks the
 * collected options against each other. Counts go through ParseCount, which only knows whole
 * numbers of zero or more; the tighter limits sit in the option's own branch. The first problem
 * found ends the parse. Usage holds the help text, which is typed by hand and has to change
 * together with the branches of Parse.
 */
#include "AppOptions.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/PlayerData.h"

namespace {

// Accepts text only if all of it is one decimal number that fits a long. from_chars skips no
// leading space and takes no plus sign, and comparing end with the end of the text refuses
// leftovers, so "12" and "007" pass while "", "12x", " 5", "+5" and "-1" give nullopt. A number
// too large for long arrives as an error code, not as a clipped value.
std::optional<long> ParseCount(const std::string& text) {
    long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

}  // namespace

// The limits and defaults in this text (540x960, 1 to 999999, 0 to 10 seconds) are plain
// characters, while Parse tests against its own numbers and PlayerData::kMaxLevel. Changing one
// side does not change the other.
const char* AppOptions::Usage() {
    return "usage: popfold [--headless] [--frames N] [--screenshot FILE.png] [--demo] [--demo-ui] "
           "[--demo-effects]\n"
           "  --headless            run the frame loop with no window and no GPU\n"
           "  --frames N            stop after N frames\n"
           "  --screenshot FILE     render off-screen (no display needed) and save the last frame as PNG\n"
           "  --shot-size WxH       the screenshot's size in pixels (default 540x960), e.g. 540x1200\n"
           "  --demo                show the lit pop-it demo scene\n"
           "  --demo-level PATH     show one level template (e.g. levels/level5) on the demo table\n"
           "  --demo-solved         with --demo-level, show the level solved, every piece in its place\n"
           "  --demo-effects        show the effects: confetti, the crystal counter's pulse, gems flying in\n"
           "  --demo-ui             show the UI demo panel (POPFOLD_SAFE_AREA=l,b,r,t sets the notch)\n"
           "  --panel NAME          show a panel (CustomizePanel, ...) over the game once it has loaded\n"
           "  --level N             store level N (1 to 999999) as the player's level, then boot as usual\n"
           "  --autoplay            a scripted finger plays: drags every piece home, pops every bubble\n"
           "  --skin NAME           show the pop-it skin NAME (e.g. Neon) from the first level on; nothing "
           "is stored\n"
           "  --table NAME          show the table skin NAME (e.g. Oak) from the first level on; nothing is "
           "stored\n"
           "  --levels K            autoplay until K levels are won, then exit (non-zero if one is not)\n"
           "  --ads fill=F,delay=S  the local ad layer: chance F (0 to 1) that a load brings an advert,\n"
           "                        S seconds per load; --ads none: no advert is ever ready\n"

           "  --settle advert|nothanks  what the autoplayer picks on the settle screen (default nothanks)\n"
           "  --monkey N            headless: N events of seeded random input (taps, drags, slides, the\n"
           "                        back key); exits 1 if anything logs an error\n"
           "  --seed S              seeds the game's random generator and the monkey (0 to 4294967295)\n"
           "  --memory-every N      autoplay: print the heap and resident memory every N won levels, and\n"
           "                        fail the run if the heap grows once warmed up\n"
           "  --log-commits         log every write to the player's store as it is committed\n"
           "  --pace S              the autoplayer waits S seconds (0 to 10) before each gesture\n"
           "  --answer accept|skip  what the autoplayer answers on the reward screens, the rate-us pop-up\n"
           "                        and the customize panel (default skip)\n"
           "  --all-routes          the autoplayer takes every route of every screen once, then follows\n"
           "                        --settle and --answer\n"
           "  --stop-at MOMENT      autoplay until a moment of play (held, half-popped, win, settle,\n"
           "                        customize), let it settle, then stop (non-zero if not reached)\n"
           "  --draw-last           with --screenshot, draw only the frame written (much quicker)\n";
}

// args must not contain the program's name, since an entry that matches no branch is an error. A
// repeated option overwrites its earlier value. error is written only on failure, so it means
// something only when nullopt comes back.
std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    AppOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // a is bound to the element and not to the index, so it still names the option after a
        // branch has moved i on to the value.
        const std::string& a = args[i];
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--frames") {
            if (i + 1 >= args.size()) {
                error = "--frames needs a number";
                return std::nullopt;
            }
            // The increment steps onto the value, so args[i] in the message is the value, and the
            // loop's own increment then reaches the next option. 0 is accepted and is not the same
            // as leaving --frames out.
            auto n = ParseCount(args[++i]);
            if (!n) {
                error = "--frames needs a whole number of frames, got '" + args[i] + "'";
                return std::nullopt;
            }
            options.frames = *n;
        } else if (a == "--screenshot") {
            // A value that starts with "--" is taken for the next option, so "--screenshot --demo"
            // reports a missing name instead of using "--demo" as the file. rfind from position 0
            // can match only at the start, which makes it a prefix test. The bounds test must stay
            // first because the others index args.
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
            options.screenshot = args[++i];
        } else if (a == "--shot-size") {
            // A missing value becomes empty text, which has no 'x' and so fails the same check as
            // a malformed one.
            const std::string text = i + 1 < args.size() ? args[i + 1] : std::string();
            // The split is at the first 'x': "540x1200" gives 540 and 1200, while "540x12x3"
            // leaves "12x3" for the height, which ParseCount refuses.
            const std::size_t x = text.find('x');
            const auto width = x == std::string::npos ? std::nullopt : ParseCount(text.substr(0, x));
            const auto height = x == std::string::npos ? std::nullopt : ParseCount(text.substr(x + 1));
            // The empty optionals are ruled out before the range tests dereference them. Both ends
            // of the range are allowed, and the upper one keeps the casts to int exact.
            if (!width || !height || *width < 64 || *height < 64 || *width > 2048 || *height > 2048) {
                error = "--shot-size needs WIDTHxHEIGHT in pixels from 64 to 2048, e.g. 540x1200";
                return std::nullopt;
            }
            options.shotWidth = static_cast<int>(*width);
            options.shotHeight = static_cast<int>(*height);
            ++i;
        } else if (a == "--demo-level") {
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
                error = "--demo-level needs a level path such as levels/level5";
                return std::nullopt;
            }
            options.demoLevel = args[++i];
            // Naming a level switches the demo on by itself, so the later checks on demo cover
            // --demo-level too.
            options.demo = true;
        } else if (a == "--demo-solved") {
            options.demoSolved = true;
        } else if (a == "--level") {
            if (i + 1 >= args.size()) {
                error = "--level needs a level number";
                return std::nullopt;
            }
            auto n = ParseCount(args[++i]);
            // Test and message both take the upper limit from PlayerData::kMaxLevel, so they stay
            // in step when it changes.
            if (!n || *n < 1 || *n > PlayerData::kMaxLevel) {
                error = "--level needs a level number from 1 to " + std::to_string(PlayerData::kMaxLevel) +
                        ", got '" + args[i] + "'";
                return std::nullopt;
            }
            options.level = static_cast<int>(*n);
        } else if (a == "--skin" || a == "--table") {
            // Only the form of the name is checked here. Whether such a skin exists is settled in
            // AppStart, where the catalogues can be loaded.
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
                error = a + (a == "--skin" ? " needs a pop-it skin's name such as Neon"
                                           : " needs a table skin's name such as Oak");
                return std::nullopt;
            }
            (a == "--skin" ? options.skin : options.table) = args[++i];
        } else if (a == "--autoplay") {
            options.autoplay = true;
        } else if (a == "--settle") {
            if (i + 1 >= args.size() || (args[i + 1] != "advert" && args[i + 1] != "nothanks")) {
                error = "--settle needs advert or nothanks";
                return std::nullopt;
            }
            // After the check above the value is one of exactly two words, so false can only mean
            // nothanks.
            options.settleAdvert = args[++i] == "advert";
        } else if (a == "--pace") {
            // -1 marks an unusable value. A missing number, empty text and trailing characters all
            // end up as -1, and the range test below refuses them with one message.
            float seconds = -1.0f;
            if (i + 1 < args.size()) {
                const std::string& text = args[i + 1];
                char* end = nullptr;
                seconds = std::strtof(text.c_str(), &end);
                // strtof stops at the first character it cannot use: for "1.5s" end points at the
                // s, which is not the end of the text. Empty text needs its own test, because
                // there the start and the end are the same place.
                if (text.empty() || end != text.c_str() + text.size()) seconds = -1.0f;
            }
            // Written as a negated range so that NaN is refused as well. strtof accepts "nan", and
            // every ordered comparison with it is false, so testing for below 0 or above 10 would
            // let it through.
            if (!(seconds >= 0.0f && seconds <= 10.0f)) {
                error = "--pace needs a number of seconds from 0 to 10";
                return std::nullopt;
            }
            ++i;
            options.pace = seconds;
        } else if (a == "--answer") {
            if (i + 1 >= args.size() || (args[i + 1] != "accept" && args[i + 1] != "skip")) {
                error = "--answer needs accept or skip";
                return std::nullopt;
            }
            options.answerAccept = args[++i] == "accept";
        } else if (a == "--all-routes") {
            options.allRoutes = true;
        } else if (a == "--stop-at") {
            // A missing value and a name ParseMoment does not know both arrive as nullopt; the
            // message quotes the value only if there was one.
            const std::optional<AutoPlayer::Moment> moment =
                i + 1 < args.size() ? AutoPlayer::ParseMoment(args[i + 1]) : std::nullopt;
            if (!moment) {
                error = std::string("--stop-at needs a moment: ") + AutoPlayer::MomentNames() +
                        (i + 1 < args.size() ? ", got '" + args[i + 1] + "'" : std::string());
                return std::nullopt;
            }
            ++i;
            options.stopAt = *moment;
            // The moment is one the autoplayer reaches, so this option turns it on without
            // --autoplay, as --levels does.
            options.autoplay = true;
        } else if (a == "--draw-last") {
            options.drawLast = true;
        } else if (a == "--levels") {
            if (i + 1 >= args.size()) {
                error = "--levels needs a number of levels";
                return std::nullopt;
            }
            auto n = ParseCount(args[++i]);
            // The upper limit protects the cast below: 3000000000 fits a 64-bit long but not a
            // 32-bit int. Where long itself has 32 bits, ParseCount has already refused it.
            if (!n || *n < 1 || *n > std::numeric_limits<int>::max()) {
                error = "--levels needs a number of levels of 1 or more, got '" + args[i] + "'";
                return std::nullopt;
            }
            options.levels = static_cast<int>(*n);
            options.autoplay = true;
        } else if (a == "--monkey") {
            if (i + 1 >= args.size()) {
                error = "--monkey needs a number of events";
                return std::nullopt;
            }
            auto n = ParseCount(args[++i]);
            if (!n || *n < 1 || *n > 100000000L) {
                error = "--monkey needs a number of events from 1 to 100000000, got '" + args[i] + "'";
                return std::nullopt;
            }
            options.monkey = *n;
        } else if (a == "--seed") {
            // Read as the generator's own 32 bits (a long may be 32 bits wide, as in the browser).
            std::uint32_t seed = 0;
            // Reading into an unsigned type takes no minus sign, so "-1" is an error and does not
            // wrap round, and 4294967296 fails as out of range. Seed 0 is a real seed; the
            // optional keeps it apart from no seed at all.
            const std::string text = i + 1 < args.size() ? args[i + 1] : std::string();
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
                error = "--seed needs a whole number from 0 to 4294967295" +
                        (i + 1 < args.size() ? ", got '" + text + "'" : std::string());
                return std::nullopt;
            }
            options.seed = seed;
            ++i;
        } else if (a == "--memory-every") {
            if (i + 1 >= args.size()) {
                error = "--memory-every needs a number of levels";
                return std::nullopt;
            }
            auto n = ParseCount(args[++i]);
            if (!n || *n < 1 || *n > std::numeric_limits<int>::max()) {
                error = "--memory-every needs a number of levels of 1 or more, got '" + args[i] + "'";
                return std::nullopt;
            }
            options.memoryEvery = static_cast<int>(*n);
        } else if (a == "--ads") {
            if (i + 1 >= args.size()) {
                error = "--ads needs fill=F,delay=S or none";
                return std::nullopt;
            }
            std::string why;
            // The syntax of the value belongs to OrvOverride::Parse, whose message is passed on
            // unchanged, with no flag name added here.
            auto ads = OrvOverride::Parse(args[++i], why);
            if (!ads) {
                error = why;
                return std::nullopt;
            }
            options.ads = *ads;
        } else if (a == "--log-commits") {
            options.logCommits = true;
        } else if (a == "--demo") {
            options.demo = true;
        } else if (a == "--demo-ui") {
            options.demoUi = true;
        } else if (a == "--demo-effects") {
            options.demoEffects = true;
        } else if (a == "--panel") {
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
                error = "--panel needs a panel name such as CustomizePanel";
                return std::nullopt;
            }
            options.panel = args[++i];
        } else if (a == "--help" || a == "-h") {
            // Help does not end the parse: "--help --bogus" still returns the error for the second
            // argument.
            options.help = true;
        } else {
            // Stray values end up here too: in "--frames 10 20" the 20 is reported as an unknown
            // option.
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // From here on the checks see the finished options, so the order of the flags makes no
    // difference. autoplay may have been set by --levels or --stop-at and demo by --demo-level, so
    // "--levels 3 --demo-level levels/level5" is refused here as well.
    if (options.autoplay && (options.demo || options.demoUi || options.demoEffects)) {
        error =
            "--autoplay plays the game, so it cannot be combined with --demo, --demo-level, --demo-effects "
            "or --demo-ui";
        return std::nullopt;
    }
    // monkey is an optional, so this asks whether a count was given; its branch has already
    // refused 0.
    if (options.monkey &&
        (!options.headless || options.autoplay || options.demo || options.demoUi || options.demoEffects)) {
        error =
            "--monkey plays the game headless in the player's place, so it needs --headless and cannot be "
            "combined with --autoplay, --levels or a demo";
        return std::nullopt;
    }
    // "--headless --levels 5 --memory-every 1" passes, because --levels has set autoplay.
    if (options.memoryEvery && (!options.autoplay || !options.headless)) {
        error =
            "--memory-every samples a headless autoplay, so it needs --headless and --autoplay (or --levels)";
        return std::nullopt;
    }
    // Only choices that differ from the defaults show up here: "--settle nothanks" and "--answer
    // skip" leave their flags false and pass without --autoplay.
    if ((options.allRoutes || options.answerAccept || options.settleAdvert) && !options.autoplay) {
        error = "--settle, --answer and --all-routes tell the autoplayer what to do: add --autoplay";
        return std::nullopt;
    }
    if (options.stopAt != AutoPlayer::Moment::None && options.levels) {
        error = "--stop-at ends the run at a moment of play, so it cannot be combined with --levels";
        return std::nullopt;
    }
    if (options.drawLast && options.screenshot.empty()) {
        error = "--draw-last only applies to --screenshot";
        return std::nullopt;
    }
    // An empty file name stands for no screenshot, which is why the --screenshot branch must
    // refuse an empty value.
    if (options.headless && !options.screenshot.empty()) {
        error = "--screenshot renders a picture, so it cannot be combined with --headless";
        return std::nullopt;
    }
    return options;
}
