// Writes a realistic cog of a given size, deterministically: a symbols section of declarations,
// then a code section of message handlers with verb calls such as SetPulse(0.5); and Sleep(2.0);,
// CR LF line ends, some bytes 0xA0-0xFF in comments, about 14,000 "sleep" in any case per MB, and
// the word "findme" once, just before the final "end".
//   make_cog <bytes> <output>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_cog <bytes> <output>\n");
        return 2;
    }
    const long target = std::atol(argv[1]);
    std::mt19937 random(20261213);
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };

    std::string cog = "# Jedi Knight Cog Script\r\n#\r\n# BENCH.COG - generated for the benchmark suite\r\n#\r\n"
                      "flags=0x240\r\n\r\nsymbols\r\n";
    const char* types[] = {"thing", "sector", "surface", "sound", "template", "flex", "int", "keyframe"};
    for (int i = 0; i < 120; ++i)
        cog += std::string(types[i % 8]) + "\t\tsymbol" + std::to_string(i) + "\t\tlinkid=" + std::to_string(i % 7)
            + "\r\n";
    cog += "message\t\tstartup\r\nmessage\t\tactivated\r\nmessage\t\tpulse\r\nmessage\t\ttimer\r\nend\r\n\r\n"
           "# ========================================================================================\r\n\r\ncode\r\n";

    const char* sleeps[] = {"Sleep", "sleep", "SLEEP", "SlEeP"};
    const char* high[] = {"\xa9", "\xf6", "\xfe", "\xa0", "\xe9", "\xb0"};
    long handler = 0;
    while (long(cog.size()) < target - 16) {
        cog += "handler" + std::to_string(handler++) + ":\r\n";
        cog += "\t// door " + std::to_string(handler) + high[pick(6)] + " moves\r\n";
        cog += "\tSetPulse(0." + std::to_string(pick(9) + 1) + ");\r\n";
        cog += "\tif (GetThingHealth(symbol" + std::to_string(pick(120)) + ") > 0)\r\n\t{\r\n";
        cog += "\t\tMoveToFrame(symbol" + std::to_string(pick(120)) + ", " + std::to_string(pick(4)) + ", 8.0);\r\n";
        cog += std::string("\t\t") + sleeps[pick(4)] + "(2.0);\r\n";
        cog += "\t\tPlaySoundThing(symbol3, symbol1, 1.0, -1, 10, 0x80);\r\n\t}\r\n";
        cog += std::string("\t") + sleeps[pick(4)] + "(0." + std::to_string(pick(9)) + ");\r\n";
        cog += std::string("\t") + sleeps[pick(4)] + "(1.0);\r\n";
        cog += "\tReturn;\r\n\r\n";
    }
    // One word that occurs once, near the end, for the Find Next figure.
    const std::string marker = "\r\n# findme\r\nend";
    cog.resize(std::size_t(target - long(marker.size())));
    cog += marker;

    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out || std::fwrite(cog.data(), 1, cog.size(), out) != cog.size() || std::fclose(out) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
