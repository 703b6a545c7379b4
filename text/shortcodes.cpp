// SPDX-License-Identifier: MIT
#include "text/shortcodes.h"

#include "text/character_names.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <optional>

#include <unicode/uchar.h>

namespace text {
namespace {

struct Shortcode {
    std::string_view name;
    char32_t emoji;
};

// The shortcodes in common use whose names are not the emoji's Unicode names.
constexpr Shortcode shortcodes[] = {
    {"+1", 0x1F44D},
    {"-1", 0x1F44E},
    {"100", 0x1F4AF},
    {"arrow_down", 0x2B07},
    {"arrow_forward", 0x25B6},
    {"arrow_left", 0x2B05},
    {"arrow_right", 0x27A1},
    {"arrow_up", 0x2B06},
    {"ballot_box_with_check", 0x2611},
    {"bar_chart", 0x1F4CA},
    {"beer", 0x1F37A},
    {"blue_heart", 0x1F499},
    {"blush", 0x1F60A},
    {"book", 0x1F4D6},
    {"boom", 0x1F4A5},
    {"broken_heart", 0x1F494},
    {"bulb", 0x1F4A1},
    {"cake", 0x1F370},
    {"calendar", 0x1F4C6},
    {"chart_with_upwards_trend", 0x1F4C8},
    {"checkered_flag", 0x1F3C1},
    {"clap", 0x1F44F},
    {"coffee", 0x2615},
    {"computer", 0x1F4BB},
    {"confused", 0x1F615},
    {"construction", 0x1F6A7},
    {"cool", 0x1F192},
    {"copyright", 0x00A9},
    {"cry", 0x1F622},
    {"date", 0x1F4C5},
    {"earth_africa", 0x1F30D},
    {"earth_americas", 0x1F30E},
    {"earth_asia", 0x1F30F},
    {"email", 0x2709},
    {"envelope", 0x2709},
    {"exclamation", 0x2757},
    {"eyes", 0x1F440},
    {"floppy_disk", 0x1F4BE},
    {"free", 0x1F193},
    {"gear", 0x2699},
    {"globe_with_meridians", 0x1F310},
    {"green_heart", 0x1F49A},
    {"grin", 0x1F601},
    {"grinning", 0x1F600},
    {"hammer", 0x1F528},
    {"heart", 0x2764},
    {"heart_eyes", 0x1F60D},
    {"heavy_exclamation_mark", 0x2757},
    {"heavy_minus_sign", 0x2796},
    {"heavy_plus_sign", 0x2795},
    {"hourglass", 0x231B},
    {"house", 0x1F3E0},
    {"inbox_tray", 0x1F4E5},
    {"information_source", 0x2139},
    {"joy", 0x1F602},
    {"key", 0x1F511},
    {"laughing", 0x1F606},
    {"link", 0x1F517},
    {"lock", 0x1F512},
    {"mag", 0x1F50D},
    {"mag_right", 0x1F50E},
    {"memo", 0x1F4DD},
    {"muscle", 0x1F4AA},
    {"new", 0x1F195},
    {"no_entry", 0x26D4},
    {"no_entry_sign", 0x1F6AB},
    {"ok", 0x1F197},
    {"ok_hand", 0x1F44C},
    {"outbox_tray", 0x1F4E4},
    {"package", 0x1F4E6},
    {"pencil", 0x1F4DD},
    {"pencil2", 0x270F},
    {"point_down", 0x1F447},
    {"point_left", 0x1F448},
    {"point_right", 0x1F449},
    {"point_up", 0x261D},
    {"pray", 0x1F64F},
    {"purple_heart", 0x1F49C},
    {"question", 0x2753},
    {"raised_hands", 0x1F64C},
    {"recycle", 0x267B},
    {"registered", 0x00AE},
    {"rotating_light", 0x1F6A8},
    {"scream", 0x1F631},
    {"smile", 0x1F604},
    {"smiley", 0x1F603},
    {"sob", 0x1F62D},
    {"sos", 0x1F198},
    {"sparkling_heart", 0x1F496},
    {"speech_balloon", 0x1F4AC},
    {"star", 0x2B50},
    {"star2", 0x1F31F},
    {"sunglasses", 0x1F60E},
    {"tada", 0x1F389},
    {"thinking", 0x1F914},
    {"thumbsdown", 0x1F44E},
    {"thumbsup", 0x1F44D},
    {"tm", 0x2122},
    {"triangular_flag_on_post", 0x1F6A9},
    {"trophy", 0x1F3C6},
    {"unlock", 0x1F513},
    {"up", 0x1F199},
    {"warning", 0x26A0},
    {"watch", 0x231A},
    {"wave", 0x1F44B},
    {"white_check_mark", 0x2705},
    {"wink", 0x1F609},
    {"wrench", 0x1F527},
    {"x", 0x274C},
    {"yellow_heart", 0x1F49B},
    {"zap", 0x26A1},
};
static_assert(std::ranges::is_sorted(shortcodes, {}, &Shortcode::name));

constexpr char colon = ':';
constexpr std::size_t longest_shortcode = 64;

bool is_name_byte(char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '_' || byte == '+' || byte == '-';
}

bool is_emoji(char32_t character) {
    return u_hasBinaryProperty(static_cast<UChar32>(character), UCHAR_EXTENDED_PICTOGRAPHIC) ||
           u_hasBinaryProperty(static_cast<UChar32>(character), UCHAR_EMOJI_PRESENTATION);
}

std::optional<char32_t> emoji_named(std::string_view name) {
    const auto found = std::ranges::lower_bound(shortcodes, name, {}, &Shortcode::name);
    if (found != std::end(shortcodes) && found->name == name) return found->emoji;
    std::string spaced(name);
    std::ranges::replace(spaced, '_', ' ');
    const auto named = character_named(spaced);
    if (named && is_emoji(*named)) return named;
    return std::nullopt;
}

}  // namespace

std::string with_shortcode_emoji(std::string_view utf8) {
    std::string out;
    std::size_t copied = 0;
    for (std::size_t open = utf8.find(colon); open != std::string_view::npos;) {
        std::size_t end = open + 1;
        while (end < utf8.size() && end - open <= longest_shortcode && is_name_byte(utf8[end])) ++end;
        if (end == open + 1 || end >= utf8.size() || utf8[end] != colon) {
            open = utf8.find(colon, end);
            continue;
        }
        const auto emoji = emoji_named(utf8.substr(open + 1, end - open - 1));
        if (!emoji) {  // the closing colon may open the next one
            open = end;
            continue;
        }
        out += utf8.substr(copied, open - copied);
        append_utf8(out, *emoji);
        copied = end + 1;
        open = utf8.find(colon, copied);
    }
    out += utf8.substr(copied);
    return out;
}

}  // namespace text
