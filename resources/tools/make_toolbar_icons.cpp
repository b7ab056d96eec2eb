// Composes the toolbar button pictures and writes each as an XPM file, plus
// the table that maps command ids to them:
//   make_toolbar_icons OUTPUT_DIR [PREVIEW_PNG]
// Every picture is 16 x 15: the thing a command acts on (a vendor's truck, an
// item's box, a customer, an activity sheet) with a small badge for what it
// does (add, remove, modify, details, query, search, sort), drawn pixel by
// pixel so the pictures stay crisp at their real size.
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 15;

// One character per pixel; ' ' is transparent.
const std::map<char, const char*> kColours = {
    {'k', "#1c1c1c"}, {'w', "#ffffff"}, {'l', "#c8c8c8"}, {'g', "#8c8c8c"},
    {'d', "#505050"}, {'b', "#1f5fb8"}, {'c', "#8cc0f0"}, {'r', "#d42a2a"},
    {'G', "#239b3a"}, {'y', "#f3c623"}, {'o', "#d9a35f"}, {'O', "#a06a2c"},
    {'Y', "#ecc690"}, {'s', "#f1c7a0"}, {'h', "#6b3f1f"}, {'p', "#f08080"},
};

using Grid = std::vector<std::string>;

// ---- The things acted on: 12 x 11 ----

const Grid kTruck = {
    "            ",  //
    "kkkkkkkk    ",  //
    "kwwwwwwk    ",  //
    "kbbbbbbkkkk ",  //
    "kwwwwwwkrcck",  //
    "kwwwwwwkrcck",  //
    "kwwwwwwkrrrk",  //
    "kkkkkkkkkkkk",  //
    " kdk    kdk ",  //
    " kkk    kkk ",  //
    "            ",  //
};

const Grid kBox = {
    "   kkkkkkkkk",  //
    "  kYYYYYYYkk",  //
    " kYYYYYYYkOk",  //
    "kkkkkkkkkOOk",  //
    "koooooookOOk",  //
    "kowwwwwokOOk",  //
    "kowkkkwokOOk",  //
    "kowwwwwokOOk",  //
    "koooooookOk ",  //
    "koooooookk  ",  //
    "kkkkkkkkk   ",  //
};

const Grid kPerson = {
    "    kkkk    ",  //
    "   khhhhk   ",  //
    "   kssssk   ",  //
    "   kssssk   ",  //
    "   kssssk   ",  //
    "    kssk    ",  //
    "  kkkkkkkk  ",  //
    " kGGGGGGGGk ",  //
    "kGGGGGGGGGGk",  //
    "kGGGGGGGGGGk",  //
    "kkkkkkkkkkkk",  //
};

const Grid kSheet = {
    "    kkkk    ",  //
    " kkkllllkkk ",  //
    " kOkkkkkkOk ",  //
    " kOwwwwwwOk ",  //
    " kOwkkkkwOk ",  //
    " kOwwwwwwOk ",  //
    " kOwkkkwwOk ",  //
    " kOwwwwwwOk ",  //
    " kOwkkkkwOk ",  //
    " kOwwwwwwOk ",  //
    " kkkkkkkkkk ",  //
};

const Grid kFloppy = {
    "kkkkkkkkkkk ",  //
    "kbklllldlkbk",  //
    "kbklllldlkbk",  //
    "kbkkkkkkkkbk",  //
    "kbbbbbbbbbbk",  //
    "kbkkkkkkkkbk",  //
    "kbkwwwwwwkbk",  //
    "kbkwkkkkwkbk",  //
    "kbkwwwwwwkbk",  //
    "kbkwwwwwwkbk",  //
    "kkkkkkkkkkkk",  //
};

// ---- What is done: 7 x 7 badges for the bottom-right corner ----

const Grid kAdd = {
    "  kkk  ",  //
    "  kGk  ",  //
    "kkkGkkk",  //
    "kGGGGGk",  //
    "kkkGkkk",  //
    "  kGk  ",  //
    "  kkk  ",  //
};

const Grid kRemove = {
    "kk   kk",  //
    "krk krk",  //
    " krkrk ",  //
    "  krk  ",  //
    " krkrk ",  //
    "krk krk",  //
    "kk   kk",  //
};

const Grid kModify = {
    "    kk ",  //
    "   kypk",  //
    "  kyyk ",  //
    " kyyk  ",  //
    "kwyk   ",  //
    "kdk    ",  //
    "kk     ",  //
};

const Grid kDetails = {
    " kkkkk ",  //
    "kbbwbbk",  //
    "kbbbbbk",  //
    "kbbwbbk",  //
    "kbbwbbk",  //
    "kbbwbbk",  //
    " kkkkk ",  //
};

const Grid kQuery = {
    "kkkkkkk",  //
    "kccccck",  //
    " kccck ",  //
    "  kck  ",  //
    "  kck  ",  //
    "  kck  ",  //
    "  kkk  ",  //
};

const Grid kSearch = {
    " kkkk  ",  //
    "kcwwck ",  //
    "kwccck ",  //
    "kcccck ",  //
    " kkkkk ",  //
    "    kdk",  //
    "     kk",  //
};

const Grid kSort = {
    "kkkkkkk",  //
    "kbbbbbk",  //
    "kkkkkkk",  //
    "kbbbbk ",  //
    "kkkkkk ",  //
    "kbbk   ",  //
    "kkkk   ",  //
};

const Grid kRebuild = {
    "  kkk k",  //
    " kGGGkG",  //
    "kGk kGG",  //
    "kGk kkk",  //
    "kGk  k ",  //
    " kGGGk ",  //
    "  kkk  ",  //
};

const Grid kArrowDown = {
    "  kkk  ",  //
    "  kGk  ",  //
    "  kGk  ",  //
    "kkkGkkk",  //
    " kGGGk ",  //
    "  kGk  ",  //
    "   k   ",  //
};

const Grid kArrowUp = {
    "   k   ",  //
    "  kbk  ",  //
    " kbbbk ",  //
    "kkkbkkk",  //
    "  kbk  ",  //
    "  kbk  ",  //
    "  kkk  ",  //
};

const Grid kArrowOut = {
    "   k   ",  //
    "   kk  ",  //
    "kkkkbk ",  //
    "kbbbbbk",  //
    "kkkkbk ",  //
    "   kk  ",  //
    "   k   ",  //
};

const Grid kPriceTag = {
    "  kkkkk",  //
    " kyyyyk",  //
    "kywyyyk",  //
    "kyyyyyk",  //
    " kyyyyk",  //
    "  kkkkk",  //
};

const Grid kSmallBox = {
    "kkkkkkk",  //
    "kYYYYYk",  //
    "kkkkkkk",  //
    "kowwwok",  //
    "kooooOk",  //
    "kooooOk",  //
    "kkkkkkk",  //
};

// ---- Whole pictures: 16 x 15 ----

const Grid kPrinter = {
    "                ",  //
    "    kkkkkkkk    ",  //
    "    kwwwwwwk    ",  //
    "    kwkkkkwk    ",  //
    "    kwwwwwwk    ",  //
    "  kkkkkkkkkkkk  ",  //
    " kllllllllllllk ",  //
    " klllllllllGGlk ",  //
    " kllllllllllllk ",  //
    " kggkkkkkkkkggk ",  //
    " kgkwwwwwwwwkgk ",  //
    " kkkwkkkkkkwkkk ",  //
    "    kwwwwwwk    ",  //
    "    kkkkkkkk    ",  //
    "                ",  //
};

const Grid kAbout = {
    "     kkkkkk     ",  //
    "   kkbbbbbbkk   ",  //
    "  kbbbwwwwbbbk  ",  //
    " kbbbwwbbwwbbbk ",  //
    " kbbbbbbbwwbbbk ",  //
    "kbbbbbbbwwbbbbbk",  //
    "kbbbbbbwwbbbbbbk",  //
    "kbbbbbbwwbbbbbbk",  //
    "kbbbbbbbbbbbbbbk",  //
    " kbbbbbwwbbbbbk ",  //
    " kbbbbbwwbbbbbk ",  //
    "  kbbbbbbbbbbk  ",  //
    "   kkbbbbbbkk   ",  //
    "     kkkkkk     ",  //
    "                ",  //
};

const Grid kPurge = {
    "      kkkk      ",  //
    "  kkkkkllkkkkk  ",  //
    "  kllllllllllk  ",  //
    "  kkkkkkkkkkkk  ",  //
    "   kllglglgllk  ",  //
    "   kllglglgllk  ",  //
    "   kllglglgllk  ",  //
    "   kllglglgllk  ",  //
    "   kllglglgllk  ",  //
    "   kllglglgllk  ",  //
    "   kllglglgllk  ",  //
    "   kllglglgllk  ",  //
    "   kllllllllllk ",  //
    "    kkkkkkkkkk  ",  //
    "                ",  //
};

const Grid kItemReport = {
    "  kkkkkkkkk     ",  //
    "  kwwwwwwwkk    ",  //
    "  kwkkkkkwkwk   ",  //
    "  kwwwwwwwkkkk  ",  //
    "  kwkkkkkkkwwk  ",  //
    "  kwwwwwwwwwwk  ",  //
    "  kwkkkkkkwwwk  ",  //
    "  kwwwwwwwwwwk  ",  //
    "  kwkkkkkwwwwk  ",  //
    "  kwwwwwwwwwwk  ",  //
    "  kwkkkwwwwwwk  ",  //
    "  kwwwwwwwwwwk  ",  //
    "  kwwwwwwwwwwk  ",  //
    "  kkkkkkkkkkkk  ",  //
    "                ",  //
};

const Grid kWholeReport = {
    "  kkkkkkkkk     ",  //
    "  kwwwwwwwkk    ",  //
    "  kwkkkkkwkwk   ",  //
    "  kwwwwwwwkkkk  ",  //
    "  kwwwwwwwwwwk  ",  //
    "  kwwwwwwwkkwk  ",  //
    "  kwwwwwwwkrwk  ",  //
    "  kwwwkkwwkrwk  ",  //
    "  kwwwkGwwkrwk  ",  //
    "  kwkkkGkkkrwk  ",  //
    "  kwkbkGkykrwk  ",  //
    "  kwkbkGkykrwk  ",  //
    "  kwkkkkkkkkwk  ",  //
    "  kkkkkkkkkkkk  ",  //
    "                ",  //
};

// Bars of the months' sales under the line of the stock.
const Grid kSalesChart = {
    "                ",  //
    "k               ",  //
    "k          rr   ",  //
    "k    rr   r  r  ",  //
    "k   r  r r    r ",  //
    "k  r    r       ",  //
    "k r             ",  //
    "kr         bb   ",  //
    "k    bb    bb   ",  //
    "k    bb bb bb   ",  //
    "k bb bb bb bb bb",  //
    "k bb bb bb bb bb",  //
    "k bb bb bb bb bb",  //
    "kkkkkkkkkkkkkkkk",  //
    "                ",  //
};

// ---- Composing ----

using Canvas = std::vector<std::string>;

Canvas Blank() {
    return Canvas(kHeight, std::string(kWidth, ' '));
}

void Stamp(Canvas& canvas, const Grid& grid, int left, int top) {
    for (size_t y = 0; y < grid.size(); ++y) {
        for (size_t x = 0; x < grid[y].size(); ++x) {
            if (grid[y][x] != ' ') {
                canvas[top + y][left + x] = grid[y][x];
            }
        }
    }
}

Canvas Alone(const Grid& thing) {
    Canvas c = Blank();
    Stamp(c, thing, 2, 2);
    return c;
}

// The badge sits in the bottom-right corner with a transparent halo of one
// pixel, so its outline never runs into the thing's.
Canvas WithBadge(const Grid& thing, const Grid& badge) {
    Canvas c = Blank();
    Stamp(c, thing, 0, 1);
    const int left = kWidth - int(badge[0].size());
    const int top = kHeight - int(badge.size());
    auto opaque = [&](int x, int y) {
        return y >= 0 && y < int(badge.size()) && x >= 0 && x < int(badge[y].size()) &&
               badge[y][x] != ' ';
    };
    for (int y = -1; y <= int(badge.size()); ++y) {
        for (int x = -1; x <= int(badge[0].size()); ++x) {
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    near = near || opaque(x + dx, y + dy);
                }
            }
            if (near && !opaque(x, y) && top + y >= 0 && top + y < kHeight && left + x >= 0 &&
                left + x < kWidth) {
                c[top + y][left + x] = ' ';
            }
        }
    }
    Stamp(c, badge, left, top);
    return c;
}

Canvas Whole(const Grid& picture) {
    Canvas c = Blank();
    Stamp(c, picture, 0, 0);
    return c;
}

struct Icon {
    int command;
    const char* what;
    Canvas pixels;
};

std::vector<Icon> AllIcons() {
    return {
        // File bar.
        {32845, "restore inventory", WithBadge(kFloppy, kArrowUp)},
        {32771, "backup inventory", WithBadge(kFloppy, kArrowDown)},
        {57607, "print", Whole(kPrinter)},
        {57664, "about", Whole(kAbout)},
        // Vendor bar.
        {32825, "vendor details", WithBadge(kTruck, kDetails)},
        {32793, "add vendor", WithBadge(kTruck, kAdd)},
        {32795, "remove vendor", WithBadge(kTruck, kRemove)},
        {32798, "modify vendor", WithBadge(kTruck, kModify)},
        {32796, "query vendors", WithBadge(kTruck, kQuery)},
        {32801, "search for vendor", WithBadge(kTruck, kSearch)},
        {32802, "sort vendors", WithBadge(kTruck, kSort)},
        // Item bar.
        {32805, "item details", WithBadge(kBox, kDetails)},
        {32806, "add item", WithBadge(kBox, kAdd)},
        {32807, "remove item", WithBadge(kBox, kRemove)},
        {32808, "modify item", WithBadge(kBox, kModify)},
        {32809, "query items", WithBadge(kBox, kQuery)},
        {32812, "search for item", WithBadge(kBox, kSearch)},
        {32811, "sort items", WithBadge(kBox, kSort)},
        // View bar.
        {32777, "vendor list", Alone(kTruck)},
        {32776, "item list", Alone(kBox)},
        {32830, "activity list", Alone(kSheet)},
        {32852, "customer list", Alone(kPerson)},
        {32823, "individual item report", WithBadge(kItemReport, kSmallBox)},
        {32824, "whole inventory report", Whole(kWholeReport)},
        {32890, "sales and stock", Whole(kSalesChart)},
        // Customer bar.
        {32858, "add customer", WithBadge(kPerson, kAdd)},
        {32853, "modify customer", WithBadge(kPerson, kModify)},
        {32855, "sort customers", WithBadge(kPerson, kSort)},
        {32854, "rebuild customers", WithBadge(kPerson, kRebuild)},
        // Activity bar.
        {32778, "place order", WithBadge(kBox, kArrowOut)},
        {32779, "receive order", WithBadge(kBox, kArrowDown)},
        {32780, "sold items", WithBadge(kBox, kPriceTag)},
        {32841, "sort activities", WithBadge(kSheet, kSort)},
        {32834, "query activities", WithBadge(kSheet, kQuery)},
        {32861, "remove activity", WithBadge(kSheet, kRemove)},
        {32833, "purge activities", Whole(kPurge)},
    };
}

// ---- Writing ----

bool WriteXpm(const QString& path, const QString& name, const Icon& icon) {
    std::map<char, const char*> used;
    for (const std::string& row : icon.pixels) {
        for (char ch : row) {
            if (ch != ' ') {
                auto it = kColours.find(ch);
                if (it == kColours.end()) {
                    std::fprintf(stderr, "make_toolbar_icons: %s uses unknown colour '%c'\n",
                                 icon.what, ch);
                    return false;
                }
                used.insert(*it);
            }
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        return false;
    }
    QTextStream out(&file);
    out << "/* XPM */\n/* Toolbar button " << icon.command << ": " << icon.what << ". */\n";
    out << "static const char* const " << name << "[] = {\n";
    out << "    \"" << kWidth << " " << kHeight << " " << used.size() + 1 << " 1\",\n";
    out << "    \"  c None\",\n";
    for (const auto& [ch, colour] : used) {
        out << "    \"" << ch << " c " << colour << "\",\n";
    }
    for (size_t y = 0; y < icon.pixels.size(); ++y) {
        out << "    \"" << QString::fromStdString(icon.pixels[y]) << "\""
            << (y + 1 < icon.pixels.size() ? "," : "") << "\n";
    }
    out << "};\n";
    return out.status() == QTextStream::Ok;
}

bool CheckSizes(const Icon& icon) {
    if (int(icon.pixels.size()) != kHeight) {
        return false;
    }
    for (const std::string& row : icon.pixels) {
        if (int(row.size()) != kWidth) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_toolbar_icons OUTPUT_DIR [PREVIEW_PNG]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[1]) + "/";
    const std::vector<Icon> icons = AllIcons();

    QFile table(dir + "ToolbarIconTable.inc");
    if (!table.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::fprintf(stderr, "make_toolbar_icons: cannot write the table\n");
        return 1;
    }
    QTextStream index(&table);
    index << "// Generated by resources/tools/make_toolbar_icons; do not edit.\n";
    QString entries;
    for (const Icon& icon : icons) {
        const QString name = QString("toolbar_%1").arg(icon.command);
        if (!CheckSizes(icon) || !WriteXpm(dir + name + ".xpm", name, icon)) {
            std::fprintf(stderr, "make_toolbar_icons: cannot write %s\n", icon.what);
            return 1;
        }
        index << "#include \"resources/toolbar/" << name << ".xpm\"\n";
        entries += QString("    {%1, %2},\n").arg(icon.command).arg(name);
    }
    index << "\nconstexpr ToolbarIconEntry kToolbarIcons[] = {\n" << entries << "};\n";

    if (argc == 3) {
        // A sheet of every picture, enlarged, on a toolbar-grey ground.
        constexpr int kZoom = 6;
        constexpr int kPerRow = 7;
        const int rows = int(icons.size() + kPerRow - 1) / kPerRow;
        QImage sheet((kWidth + 4) * kZoom * kPerRow, (kHeight + 4) * kZoom * rows,
                     QImage::Format_RGB32);
        sheet.fill(QColor("#e0e0e0"));
        QPainter p(&sheet);
        for (size_t i = 0; i < icons.size(); ++i) {
            QImage icon(dir + QString("toolbar_%1.xpm").arg(icons[i].command));
            const int x = int(i % kPerRow) * (kWidth + 4) * kZoom + 2 * kZoom;
            const int y = int(i / kPerRow) * (kHeight + 4) * kZoom + 2 * kZoom;
            p.drawImage(QRect(x, y, kWidth * kZoom, kHeight * kZoom), icon);
            p.drawImage(QPoint(x - 2 * kZoom + 2, y - 2 * kZoom + 2), icon);
        }
        p.end();
        if (!sheet.save(QString::fromLocal8Bit(argv[2]))) {
            return 1;
        }
    }
    return 0;
}
