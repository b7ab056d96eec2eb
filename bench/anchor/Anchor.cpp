// The anchors the benchmark ratios are measured against: the plainest C++
// that does the same work on the same files, with nothing of the program.
//
//   tavrin_anchor read DIR          reads the four data files, as cat does
//   tavrin_anchor list DIR          the activities by date as tab-separated lines
//   tavrin_anchor export DIR FILE   the same rows laid out as page text
//   tavrin_anchor import-items CSV DIR
//                                   the item list's CSV parsed and written as
//                                   DIR/Items.DDG, synced
//
// The listing reads the records, sorts the million date keys (int64, no
// mktime) and prints each line with snprintf through stdio.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/Records.h"

namespace {

using tavrin::ActivityRecord;
using tavrin::BodySize;
using tavrin::ItemRecord;
using tavrin::OrderedActivity;
using tavrin::ReceivedActivity;
using tavrin::SoldActivity;

std::string ReadAll(const std::string& path) {
    std::string bytes;
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return bytes;
    char buffer[1 << 16];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return bytes;
}

int Read(const std::string& dir) {
    std::vector<char> buffer(1 << 17);
    std::size_t total = 0;
    for (const char* name : {"Vendors.DDG", "Items.DDG", "Activity.DDG", "Customer.DDG"}) {
        int fd = ::open((dir + "/" + name).c_str(), O_RDONLY);
        if (fd < 0)
            continue;
        for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
            total += static_cast<std::size_t>(n);
        ::close(fd);
    }
    std::printf("%zu\n", total);
    return 0;
}

struct Row {
    std::int64_t date;  // year * 10000 + month * 100 + day; -1 when it does not read
    std::uint32_t position;
    std::uint32_t item;
    const char* record;  // kind, date, body as in the file
};

std::int64_t DateKey(const char* text) {
    char* end = nullptr;
    long month = std::strtol(text, &end, 10);
    if (*end != '/' && *end != '-')
        return -1;
    long day = std::strtol(end + 1, &end, 10);
    if (*end != '/' && *end != '-')
        return -1;
    long year = std::strtol(end + 1, &end, 10);
    if (year < 50)
        year += 2000;
    else if (year < 100)
        year += 1900;
    return year * 10000 + month * 100 + day;
}

struct Listing {
    std::string items;
    std::string stream;
    std::vector<Row> rows;
};

bool Load(const std::string& dir, Listing& l) {
    l.items = ReadAll(dir + "/Items.DDG");
    l.stream = ReadAll(dir + "/Activity.DDG");
    const std::size_t itemCount = l.items.size() / sizeof(ItemRecord);
    std::size_t pos = 0;
    std::uint32_t group = 0;
    const std::string& s = l.stream;
    while (pos < s.size() && s[pos] == 0x01 && group < itemCount) {
        ++pos;
        while (pos < s.size() && s[pos] == 0x05) {
            const char* record = s.data() + pos + 1;
            char date[21] = {};
            std::memcpy(date, record + 1, 20);
            l.rows.push_back(
                {DateKey(date), static_cast<std::uint32_t>(l.rows.size()), group, record});
            pos += 2 + 20 + BodySize(static_cast<unsigned char>(record[0]));
        }
        ++pos;  // the group's end
        ++group;
    }
    // Latest first, equal dates in reverse, as the program orders them.
    std::sort(l.rows.begin(), l.rows.end(), [](const Row& a, const Row& b) {
        return a.date != b.date ? a.date > b.date : a.position > b.position;
    });
    return true;
}

// The four cells of a row, each by snprintf.
void Cells(const Listing& l, const Row& r, char cells[4][128]) {
    const auto* item = reinterpret_cast<const ItemRecord*>(l.items.data()) + r.item;
    std::snprintf(cells[0], 128, "%.19s", item->itemName);
    const int y = static_cast<int>(r.date / 10000), m = static_cast<int>(r.date / 100 % 100),
              d = static_cast<int>(r.date % 100);
    std::snprintf(cells[1], 128, "%02d/%02d/%04d", m, d, y);
    const char* body = r.record + 1 + 20;
    switch (r.record[0]) {
        case 2: {
            OrderedActivity o;
            std::memcpy(&o, body, sizeof o);
            std::snprintf(cells[2], 128, "ORDERED");
            std::snprintf(cells[3], 128, "%.1lf items from %.23s", o.quantity, o.vendor);
            break;
        }
        case 3: {
            ReceivedActivity a;
            std::memcpy(&a, body, sizeof a);
            std::snprintf(cells[2], 128, "RECEIVED");
            std::snprintf(cells[3], 128, "%.1lf items from %.23s : Cost/Item $%.2lf", a.quantity,
                          a.vendor, a.cost);
            break;
        }
        default: {
            SoldActivity a;
            std::memcpy(&a, body, sizeof a);
            std::snprintf(cells[2], 128, "SOLD");
            std::snprintf(cells[3], 128, "%.1lf items @ $%.2lf : Cost/Item $%.2lf", a.quantity,
                          a.price, a.cost);
            break;
        }
    }
}

int List(const std::string& dir) {
    Listing l;
    Load(dir, l);
    char cells[4][128];
    char line[600];
    std::printf("Item Name\tDate\tType\tDecription\n");
    for (const Row& r : l.rows) {
        Cells(l, r, cells);
        int n = std::snprintf(line, sizeof line, "%s\t%s\t%s\t%s\n", cells[0], cells[1], cells[2],
                              cells[3]);
        std::fwrite(line, 1, static_cast<std::size_t>(n), stdout);
    }
    return 0;
}

int Export(const std::string& dir, const std::string& file) {
    Listing l;
    Load(dir, l);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        return 1;
    const int starts[] = {0, 22, 32, 42, 80};
    char cells[4][128];
    char line[82];
    int lines = 0;
    auto header = [&] {
        std::fprintf(out, "1/1/2027\r\nItem Activity List\r\n\r\n");
        std::fprintf(out, "%-22s%-10s%-10s%-38s\r\n", "Item Name", "Date", "Type", "Decription");
        std::fprintf(out, "%s\r\n", std::string(80, '-').c_str());
        lines = 5;
    };
    header();
    for (const Row& r : l.rows) {
        Cells(l, r, cells);
        std::memset(line, ' ', 80);
        for (int c = 0; c < 4; ++c) {
            const std::size_t room = static_cast<std::size_t>(80 - starts[c]);
            const std::size_t n = std::min(std::strlen(cells[c]), room);
            std::memcpy(line + starts[c], cells[c], n);
        }
        line[80] = '\r';
        line[81] = '\n';
        std::fwrite(line, 1, sizeof line, out);
        if (++lines == 64)
            header();
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

// The plainest CSV reading: fields split at commas outside quotes, "" for a
// quote, one record per line (the item list has no line breaks in a cell).
std::vector<std::string> SplitCsvLine(const std::string& line) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cells.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            cells.emplace_back();
        } else if (c != '\r') {
            cells.back() += c;
        }
    }
    return cells;
}

void CopyText(char* field, std::size_t width, const std::string& text) {
    std::memset(field, 0, width);
    std::memcpy(field, text.data(), std::min(text.size(), width - 1));
}

double Money(const std::string& text) {
    return std::strtod(text.c_str() + (!text.empty() && text[0] == '$'), nullptr);
}

// Item Name, Number, Primary Vendor, Cost, Stocked, Ordered, Selling Price.
int ImportItems(const std::string& csv, const std::string& dir) {
    const std::string text = ReadAll(csv);
    std::vector<ItemRecord> items;
    std::size_t start = text.find('\n') + 1;  // past the header
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::vector<std::string> cells = SplitCsvLine(text.substr(start, end - start));
        start = end + 1;
        if (cells.size() < 7)
            continue;
        ItemRecord item;
        std::memset(&item, 0, sizeof item);
        CopyText(item.itemName, sizeof item.itemName, cells[0]);
        CopyText(item.itemNumber, sizeof item.itemNumber, cells[1]);
        CopyText(item.primaryVendor, sizeof item.primaryVendor, cells[2]);
        item.cost = Money(cells[3]);
        item.quantityInStock = item.baseQuantity = std::strtod(cells[4].c_str(), nullptr);
        item.quantityOrdered = std::strtod(cells[5].c_str(), nullptr);
        item.sellingPrice = Money(cells[6]);
        items.push_back(item);
    }
    const int fd = ::open((dir + "/Items.DDG").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        return 1;
    const auto* bytes = reinterpret_cast<const char*>(items.data());
    std::size_t left = items.size() * sizeof(ItemRecord);
    while (left > 0) {
        const ssize_t n = ::write(fd, bytes, left);
        if (n <= 0)
            return 1;
        bytes += n;
        left -= static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 2 ? argv[1] : "";
    if (what == "read")
        return Read(argv[2]);
    if (what == "list")
        return List(argv[2]);
    if (what == "export" && argc > 3)
        return Export(argv[2], argv[3]);
    if (what == "import-items" && argc > 3)
        return ImportItems(argv[2], argv[3]);
    std::fprintf(stderr,
                 "usage: tavrin_anchor read|list DIR, tavrin_anchor export DIR FILE, "
                 "tavrin_anchor import-items CSV DIR\n");
    return 2;
}
