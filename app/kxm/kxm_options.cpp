/*
 * Turns the argument list into a KxmOptions by way of one table of rows. Parse finds the row for
 * each argument, settles where its value comes from and lets the row store it, then checks the
 * rules that span several options. Usage prints the same rows, so the help text and the parser
 * cannot disagree about which options exist. The first problem ends the parse with a text in
 * `error`.
 */
#include "app/kxm/kxm_options.h"

#include <charconv>
#include <functional>
#include <string_view>

namespace {

struct OptionRow {
  // Includes the leading dashes and is compared as a whole, so abbreviations are not accepted.
  const char* name;
  /// Empty for a switch without a value.
  const char* valueName;
  // One line without a newline, which Usage adds.
  const char* help;
  /// Applies the option; returns an error text, empty on success.
  std::function<std::string(KxmOptions&, const std::string&)> apply;
};

// Built on the first call and kept for the rest of the process, so pointers to rows stay valid.
// The order here is the order of the help text.
const std::vector<OptionRow>& Rows() {
  static const std::vector<OptionRow> rows = {
      {"--help", "", "show this help and exit",
       [](KxmOptions& o, const std::string&) {
         o.help = true;
         return std::string();
       }},
      {"--headless", "", "run without window, audio or video",
       [](KxmOptions& o, const std::string&) {
         o.headless = true;
         return std::string();
       }},
      {"--frames", "N", "run N frames, then exit (0 or more)",
       [](KxmOptions& o, const std::string& v) {
         // Parsed into a local first, so a refused value never reaches the options. "10s" is
         // refused because parsing stops at the s, and "-1" because it is below 0.
         std::int64_t n = 0;
         const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
         if (ec != std::errc() || end != v.data() + v.size() || n < 0)
           return "--frames needs a whole number of 0 or more, not \"" + v + "\"";
         o.frames = n;
         return std::string();
       }},
      {"--scene", "NAME", "open the scene NAME (data/scenes/NAME.json) instead of \"Start\"",
       [](KxmOptions& o, const std::string& v) {
         // An empty value can arrive as "--scene=" or as an empty argument.
         if (v.empty()) return std::string("--scene needs a scene name");
         o.scene = v;
         return std::string();
       }},
      {"--data-dir", "DIR", "keep saves and settings in DIR",
       [](KxmOptions& o, const std::string& v) {
         if (v.empty()) return std::string("--data-dir needs a folder");
         o.dataDir = v;
         return std::string();
       }},
      {"--server", "", "server mode: log in and keep the player on the game server",
       [](KxmOptions& o, const std::string&) {
         o.linkDataBase = true;
         return std::string();
       }},
      {"--local", "", "local-save mode: the local files are the only store",
       [](KxmOptions& o, const std::string&) {
         // Writes the same field as --server, so the later of the two counts. With neither, the
         // field stays unset.
         o.linkDataBase = false;
         return std::string();
       }},
      {"--dev", "", "developer mode: start-up stops after \"HUD\"",
       [](KxmOptions& o, const std::string&) {
         o.isDev = true;
         return std::string();
       }},
      {"--log", "", "send game logs to the game server",
       [](KxmOptions& o, const std::string&) {
         o.usingLog = true;
         return std::string();
       }},
      {"--tutorial", "", "offer the prologue to a new player",
       [](KxmOptions& o, const std::string&) {
         o.tutorialStart = true;
         return std::string();
       }},
      {"--no-tutorial", "", "never open the prologue",
       [](KxmOptions& o, const std::string&) {
         // Shares its field with --tutorial in the same way: the later one wins.
         o.tutorialStart = false;
         return std::string();
       }},
      {"--offline", "", "the device reports no network connection",
       [](KxmOptions& o, const std::string&) {
         o.offline = true;
         return std::string();
       }},
      {"--fps", "N", "frame-rate target (1 or more)",
       [](KxmOptions& o, const std::string& v) {
         // Unlike --frames, 0 is refused here.
         int n = 0;
         const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
         if (ec != std::errc() || end != v.data() + v.size() || n < 1)
           return "--fps needs a whole number of 1 or more, not \"" + v + "\"";
         o.targetFrameRate = n;
         return std::string();
       }},
      {"--screenshot", "FILE", "write the last frame to FILE (PNG), then exit",
       [](KxmOptions& o, const std::string& v) {
         if (v.empty()) return std::string("--screenshot needs a file name");
         o.screenshot = v;
         return std::string();
       }},
      {"--input-script", "FILE", "play the taps, drags, keys and texts of the JSON list FILE",
       [](KxmOptions& o, const std::string& v) {
         if (v.empty()) return std::string("--input-script needs a file");
         o.inputScript = v;
         return std::string();
       }},
      {"--seed", "N", "seed the random source with N (0 to 4294967295): runs repeat",
       [](KxmOptions& o, const std::string& v) {
         // The unsigned type sets the range: a minus sign does not parse, and 4294967296 is
         // reported as out of range. 0 is a valid seed, distinct from no seed at all.
         std::uint32_t n = 0;
         const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
         if (ec != std::errc() || end != v.data() + v.size())
           return "--seed needs a whole number from 0 to 4294967295, not \"" + v + "\"";
         o.seed = n;
         return std::string();
       }},
      {"--bot", "", "a stand-in player plays the stage of --scene",
       [](KxmOptions& o, const std::string&) {
         o.bot = true;
         return std::string();
       }},
  };
  return rows;
}

}  // namespace

// `error` must not be null, as it is written without a test; on success it is left untouched.
std::optional<KxmOptions> KxmCommandLine::Parse(const std::vector<std::string>& args,
                                                std::string* error) {
  KxmOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A copy, because the name may be cut at the "=" while the message for an unknown option
    // quotes the argument whole.
    std::string name = args[i];
    std::string value;
    bool hasInlineValue = false;
    // Only the first "=" splits, so "--scene=a=b" gives the value "a=b". Arguments without leading
    // dashes are not split.
    if (const std::size_t eq = name.find('=');
        name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      hasInlineValue = true;
    }
    const OptionRow* row = nullptr;
    for (const OptionRow& r : Rows())
      if (name == r.name) row = &r;
    if (row == nullptr) {
      *error = "unknown option \"" + args[i] + "\" (see --help)";
      return std::nullopt;
    }
    const bool takesValue = std::string_view(row->valueName).size() > 0;
    if (takesValue && !hasInlineValue) {
      if (i + 1 >= args.size()) {
        *error = std::string(row->name) + " needs " + row->valueName;
        return std::nullopt;
      }
      // Moving i on keeps the value from being read as the next option. It is taken as it stands,
      // so "--scene --bot" asks for a scene named "--bot".
      value = args[++i];
    } else if (!takesValue && hasInlineValue) {
      *error = std::string(row->name) + " takes no value";
      return std::nullopt;
    }
    // Switches are handed an empty value, which their rows ignore.
    if (std::string problem = row->apply(options, value); !problem.empty()) {
      *error = problem;
      return std::nullopt;
    }
  }
  // Tested after the loop, so --bot may come before --scene. "Start" is also the default, so --bot
  // alone is refused.
  if (options.bot && options.scene == "Start") {
    *error = "--bot needs a stage scene (--scene NAME)";
    return std::nullopt;
  }
  if (!options.screenshot.empty()) {
    // The game's main dereferences `frames` for a screenshot without testing it, so it has to be
    // set here. An explicit --frames 0 is refused, since there would be no frame to write.
    if (!options.frames) options.frames = 1;
    if (*options.frames < 1) {
      *error = "--screenshot needs at least one frame (--frames 1 or more)";
      return std::nullopt;
    }
  }
  return options;
}

std::string KxmCommandLine::Usage() {
  std::string text = "usage: kxm [options]\n\noptions:\n";
  for (const OptionRow& r : Rows()) {
    std::string left = std::string("  ") + r.name;
    if (std::string_view(r.valueName).size() > 0) left += std::string(" ") + r.valueName;
    // Pads the left column to 20 characters: "  --frames N" has 12 and gets 8 spaces. A longer
    // one, such as "  --input-script FILE" with 21, is not cut and pushes its help text to the
    // right.
    if (left.size() < 20) left.resize(20, ' ');
    text += left + " " + r.help + "\n";
  }
  return text;
}
