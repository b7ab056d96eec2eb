// The anchors the benchmark ratios are measured against: the plainest C++
// that does the same work on the same files, with nothing of the program.
//
//   tavrin_anchor read DIR          reads the four data files, as cat does
//   tavrin_anchor list DIR          the activities by date as tab-separated lines
//   tavrin_anchor export DIR FILE   the same rows laid out as page text
//   tavrin_anchor import-items CSV DIR
//                                   the item list's CSV parsed and written as
//                                   DIR/Items.DDG, synced
//   tavrin_anchor customers DIR     the customers by last name as tab-separated lines
//   tavrin_anchor json DIR          the activities by item name as a JSON array
//   tavrin_anchor totals DIR        the inventory report's sums and earliest date
//   tavrin_anchor items DIR FILE    the items by name laid out as page text
//   tavrin_anchor backup DIR FILE   the backup file's bytes, written and synced
//   tavrin_anchor restore FILE DIR  a backup's parts written and synced as the data files
//   tavrin_anchor purge DIR DATE    the activities dated before DATE dropped, the
//                                   three inventory files written and synced
//   tavrin_anchor append FILE BYTES BYTES bytes appended to FILE, fdatasync'ed
//
// The listing reads the records, sorts the million date keys (int64, no
// mktime) and prints each line with snprintf through stdio.
#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/Records.h"

namespace {

using tavrin::ActivityRecord;
using tavrin::BodySize;
using tavrin::CustomerRecord;
using tavrin::ItemRecord;
using tavrin::kOrdered;
using tavrin::kReceived;
using tavrin::OrderedActivity;
using tavrin::ReceivedActivity;
using tavrin::SoldActivity;
using tavrin::VendorRecord;

// Reads to the end of the file in 64 KiB steps. A file that can't be opened gives an empty string,
// and a read error ends the loop like the end of the file does, so callers see a missing file as
// one with no records.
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

// The whole file, mapped for as long as the anchor runs.
std::string_view Map(const std::string& path) {
    // Gives an empty view when the file can't be opened, measured or mapped. A file of zero length
    // takes the same way out, because mmap refuses a length of 0.
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return {};
    // Stays MAP_FAILED unless the mmap below succeeds, so one test afterwards covers a failed
    // fstat, an empty file and a failed mapping.
    struct stat status {};
    void* bytes = MAP_FAILED;
    if (::fstat(fd, &status) == 0 && status.st_size > 0)
        bytes = ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE,
                       fd, 0);
    ::close(fd);
    // The descriptor is closed by now. A mapping outlives it, and nothing here unmaps it, so the
    // returned view holds until the process ends.
    if (bytes == MAP_FAILED)
        return {};
    return {static_cast<const char*>(bytes), static_cast<std::size_t>(status.st_size)};
}

// Reads each file through one reused buffer and keeps only the byte count. Printing the total
// gives the reads a visible result, and a file that won't open is skipped and adds nothing.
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

// The sort key and place of one activity. `item` is the index of the record's group, which is also
// the index of its item in the items file. `position` is the order in the stream and breaks ties
// between equal dates.
struct Row {
    std::int64_t date;  // year * 10000 + month * 100 + day; -1 when it does not read
    std::uint32_t position;
    std::uint32_t item;
    const char* record;  // kind, date, body as in the file
};

// Turns month/day/year text, split by '/' or '-', into a number that sorts as the date does. Years
// under 50 count as 2000s and 50 to 99 as 1900s: "3/5/07" gives 20070305 and "12-31-99" gives
// 19991231. Text without the two separators gives -1, below every ordinary date.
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

// Owns the bytes of both files. The `record` pointers in `rows` point into `stream`, so `stream`
// must not be changed or replaced while the rows are in use, and a copied Listing would still
// point into the first one.
struct Listing {
    std::string items;
    std::string stream;
    std::vector<Row> rows;
};

// Walks the activity stream, which holds one group per item in the order of the items file. A
// group is a 0x01 byte, then its records, each led by 0x05, then one closing byte. Reading both
// files first matters, as the item count bounds the walk.
bool Load(const std::string& dir, Listing& l) {
    l.items = ReadAll(dir + "/Items.DDG");
    l.stream = ReadAll(dir + "/Activity.DDG");
    const std::size_t itemCount = l.items.size() / sizeof(ItemRecord);
    std::size_t pos = 0;
    std::uint32_t group = 0;
    const std::string& s = l.stream;
    // The bound on `group` keeps each row's `item` a valid index into the items file, which Cells
    // uses without a check.
    while (pos < s.size() && s[pos] == 0x01 && group < itemCount) {
        ++pos;
        while (pos < s.size() && s[pos] == 0x05) {
            const char* record = s.data() + pos + 1;
            // The date field is 20 bytes and may fill them all; the 21st byte stays zero so that
            // strtol stops inside the array.
            char date[21] = {};
            std::memcpy(date, record + 1, 20);
            // The row count before the push serves as the row's position, so positions run 0, 1, 2
            // across all groups and no two rows share one.
            l.rows.push_back(
                {DateKey(date), static_cast<std::uint32_t>(l.rows.size()), group, record});
            // Steps over the 0x05 mark, the kind byte, the 20 date bytes and a body whose length
            // depends on the kind. The next mark is found only by this sum, so it must match the
            // layout on disk exactly.
            pos += 2 + 20 + BodySize(static_cast<unsigned char>(record[0]));
        }
        ++pos;  // the group's end
        ++group;
    }
    // Latest first, equal dates in reverse, as the program orders them.
    std::sort(l.rows.begin(), l.rows.end(), [](const Row& a, const Row& b) {
        // Positions are unique, so no two rows compare equal and plain std::sort gives one fixed
        // order. Rows with the unreadable date -1 come last.
        return a.date != b.date ? a.date > b.date : a.position > b.position;
    });
    return true;
}

// The four cells of a row, each by snprintf.
void Cells(const Listing& l, const Row& r, char cells[4][128]) {
    const auto* item = reinterpret_cast<const ItemRecord*>(l.items.data()) + r.item;
    // The precision in this format, and in the vendor formats below, caps how many characters are
    // read, so a field that fills its width without a zero byte is not read past that cap.
    std::snprintf(cells[0], 128, "%.19s", item->itemName);
    const int y = static_cast<int>(r.date / 10000), m = static_cast<int>(r.date / 100 % 100),
              d = static_cast<int>(r.date % 100);
    // Takes the key apart again: 20070305 gives year 2007, month 200703 % 100 = 3 and day 5,
    // printed as 03/05/2007.
    std::snprintf(cells[1], 128, "%02d/%02d/%04d", m, d, y);
    const char* body = r.record + 1 + 20;
    switch (r.record[0]) {
        case 2: {
            OrderedActivity o;
            // The body starts at whatever offset the records before it add up to, so it may not be
            // aligned for a double. Copying it into a local struct avoids reading through a
            // misaligned pointer.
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
        // Each kind other than 2 and 3 is read as a sale, the same fallback that Json and Totals
        // use.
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
        // A cell holds at most 127 characters, so a line is at most 4 * 127 plus three tabs and a
        // newline, 512 in all. It fits in 600, and `n` is therefore the true length to write.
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
    // The first four entries are the columns where the cells begin. A cell may use all the room up
    // to column 80.
    const int starts[] = {0, 22, 32, 42, 80};
    char cells[4][128];
    // Holds 80 columns plus CR and LF with no zero byte at the end, so it has to be written by
    // length and not as a string.
    char line[82];
    int lines = 0;
    // Starts a page and sets the count to the five lines just printed: date, title, blank,
    // captions and rule. With 64 lines to a page that leaves 59 rows.
    auto header = [&] {
        std::fprintf(out, "1/1/2027\r\nItem Activity List\r\n\r\n");
        std::fprintf(out, "%-22s%-10s%-10s%-38s\r\n", "Item Name", "Date", "Type", "Decription");
        std::fprintf(out, "%s\r\n", std::string(80, '-').c_str());
        lines = 5;
    };
    header();
    for (const Row& r : l.rows) {
        Cells(l, r, cells);
        // Clears what the row before left in the line; the cells copied next do not pad
        // themselves.
        std::memset(line, ' ', 80);
        for (int c = 0; c < 4; ++c) {
            const std::size_t room = static_cast<std::size_t>(80 - starts[c]);
            const std::size_t n = std::min(std::strlen(cells[c]), room);
            // The cells must go in from left to right. A long one runs on past its column, and the
            // next cell then overwrites the overflow from its own start, though only for as many
            // characters as it has.
            std::memcpy(line + starts[c], cells[c], n);
        }
        line[80] = '\r';
        line[81] = '\n';
        std::fwrite(line, 1, sizeof line, out);
        if (++lines == 64)
            header();
    }
    // fclose writes out what stdio still holds, so a failure there, such as a full disk, becomes
    // exit code 1.
    return std::fclose(out) == 0 ? 0 : 1;
}

// The plainest CSV reading: fields split at commas outside quotes, "" for a
// quote, one record per line (the item list has no line breaks in a cell).
std::vector<std::string> SplitCsvLine(const std::string& line) {
    // Starting with one cell means a line with n commas outside quotes gives n + 1 cells, and an
    // empty line gives one empty cell. For example, "a ""b""",c gives the two cells a "b" and c.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // A doubled quote inside a quoted cell stands for one quote character. The extra step
            // of `i` skips the second, which would otherwise close the cell. This test has to come
            // before the one for a closing quote.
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
            // Opens the next cell even if nothing follows, so a trailing comma yields an empty
            // last cell.
            cells.emplace_back();
        } else if (c != '\r') {
            // A carriage return outside quotes is dropped, which lets lines ending in CR LF split
            // the same as lines ending in LF.
            cells.back() += c;
        }
    }
    return cells;
}

// Fills the field with zeros and then copies at most width - 1 bytes, so the field ends in a zero
// and holds no stray bytes after the text. The width must be at least 1.
void CopyText(char* field, std::size_t width, const std::string& text) {
    std::memset(field, 0, width);
    std::memcpy(field, text.data(), std::min(text.size(), width - 1));
}

double Money(const std::string& text) {
    // The bool adds 1 to the pointer when the text starts with '$' and 0 otherwise, so "$12.50"
    // and "12.50" both give 12.5. Text that is not a number gives 0.
    return std::strtod(text.c_str() + (!text.empty() && text[0] == '$'), nullptr);
}

// Item Name, Number, Primary Vendor, Cost, Stocked, Ordered, Selling Price.
int ImportItems(const std::string& csv, const std::string& dir) {
    const std::string text = ReadAll(csv);
    std::vector<ItemRecord> items;
    std::size_t start = text.find('\n') + 1;  // past the header
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its newline; it then runs to the end of the text, and the next
        // `start` falls past the end and stops the loop.
        if (end == std::string::npos)
            end = text.size();
        const std::vector<std::string> cells = SplitCsvLine(text.substr(start, end - start));
        start = end + 1;
        // Skips blank lines, which split into a single cell, and rows too short to index up to
        // cells[6].
        if (cells.size() < 7)
            continue;
        ItemRecord item;
        // The struct goes to disk byte for byte, so padding and the fields not set below must be
        // zero rather than whatever was on the stack.
        std::memset(&item, 0, sizeof item);
        CopyText(item.itemName, sizeof item.itemName, cells[0]);
        CopyText(item.itemNumber, sizeof item.itemNumber, cells[1]);
        CopyText(item.primaryVendor, sizeof item.primaryVendor, cells[2]);
        item.cost = Money(cells[3]);
        // The base quantity is what Totals starts from when it recomputes stock from the
        // activities, so a new item needs both to hold the same figure.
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
    // write may take fewer bytes than asked, so the loop goes on from where it stopped until
    // nothing is left.
    while (left > 0) {
        const ssize_t n = ::write(fd, bytes, left);
        if (n <= 0)
            return 1;
        bytes += n;
        left -= static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    // close stands first in the condition so that it runs even when the sync failed; success needs
    // both.
    return ::close(fd) == 0 && synced ? 0 : 1;
}

// Writes `bytes` to `path` through a temporary that is synced and renamed
// over it, as a commit of a data file does.
bool WriteSynced(const std::string& path, std::initializer_list<std::string_view> pieces) {
    // The temporary sits in the same directory as the target, as rename can't move a file across
    // file systems. Until the rename the old file at `path` stays whole, so views mapped from it
    // remain good while this function writes them.
    const std::string temporary = path + ".anchor";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    // The pieces are written one after another with nothing between them. An empty piece writes
    // nothing, so a call with only empty pieces makes an empty file.
    for (std::string_view bytes : pieces) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n <= 0) {
                ::close(fd);
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    const bool synced = ::fsync(fd) == 0;
    // The order matters: the bytes are synced and the file closed before the rename, and the
    // rename is skipped if either failed. The name `path` therefore never comes to point at a file
    // whose sync failed.
    return ::close(fd) == 0 && synced && ::rename(temporary.c_str(), path.c_str()) == 0;
}

// Stops at the first zero byte or at the field's full size, whichever comes first, so a field
// without a terminator is still read within its bounds.
std::string Field(const char* field, std::size_t size) {
    return std::string(field, ::strnlen(field, size));
}
// sizeof takes the member, not the record, so the size follows the declared array. It works only
// for array members, since a pointer would give the pointer's size.
#define FIELD(record, name) Field((record).name, sizeof(record).name)

int Customers(const std::string& dir) {
    const std::string_view bytes = Map(dir + "/Customer.DDG");
    // The division drops a partial record at the end of the file, and the copy gives the sort
    // records it can move, as the mapping is read-only.
    std::vector<CustomerRecord> customers(bytes.size() / sizeof(CustomerRecord));
    std::memcpy(customers.data(), bytes.data(), customers.size() * sizeof(CustomerRecord));
    // The compare ignores case, so names that differ only in case count as equal; the stable sort
    // keeps those in file order.
    std::stable_sort(customers.begin(), customers.end(),
                     [](const CustomerRecord& a, const CustomerRecord& b) {
                         return ::strncasecmp(a.lastName, b.lastName, sizeof a.lastName) < 0;
                     });
    std::string out = "Last Name\tFirst Name\tStreet\tCity\tState\tZip\tPhone\n";
    for (const CustomerRecord& c : customers) {
        for (const std::string& f : {FIELD(c, lastName), FIELD(c, firstName), FIELD(c, street),
                                     FIELD(c, city), FIELD(c, state), FIELD(c, zip)}) {
            out += f;
            out += '\t';
        }
        out += FIELD(c, phone);
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

// One activity of the stream, where it lies.
struct Entry {
    std::uint32_t item;
    const char* record;  // kind, date, body as in the file
};

// Every activity, group by group, and the number of groups.
std::vector<Entry> Entries(std::string_view s, std::size_t itemCount) {
    std::vector<Entry> entries;
    std::size_t pos = 0;
    std::uint32_t group = 0;
    while (pos < s.size() && s[pos] == 0x01 && group < itemCount) {
        ++pos;
        while (pos < s.size() && s[pos] == 0x05) {
            const char* record = s.data() + pos + 1;
            entries.push_back({group, record});
            pos += 2 + 20 + BodySize(static_cast<unsigned char>(record[0]));
        }
        ++pos;
        ++group;
    }
    return entries;
}

// Writes a fixed-width field as a quoted JSON string. Each byte counts as the character of the
// same number, so the output is valid UTF-8 whatever the bytes are.
void JsonText(std::string& out, const char* field, std::size_t size) {
    out += '"';
    for (std::size_t i = 0; i < size && field[i] != 0; ++i) {
        // Made unsigned first, because where char is signed a byte such as 0xE9 would be negative
        // and fall into the branch for control characters.
        const unsigned char c = static_cast<unsigned char>(field[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Bytes from 0x80 up become two UTF-8 bytes, the top two bits in the first and the low
            // six in the second: 0xE9 gives 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out += '"';
}
#define JSON_TEXT(out, record, name) JsonText(out, (record).name, sizeof(record).name)

void JsonNumber(std::string& out, double value) {
    char text[64];
    // Gives a short decimal form that reads back as the same double, such as 2.5. It writes no
    // zero byte, so the returned end marks the length. The value must be finite, as JSON has no
    // form for infinity or NaN.
    char* end = nlohmann::detail::to_chars(text, text + sizeof text, value);
    out.append(text, end);
}

int Json(const std::string& dir) {
    const std::string_view items = Map(dir + "/Items.DDG");
    const std::string_view stream = Map(dir + "/Activity.DDG");
    const auto* itemRecords = reinterpret_cast<const ItemRecord*>(items.data());
    std::vector<Entry> entries = Entries(stream, items.size() / sizeof(ItemRecord));
    // Sorts small entries that point into the mapping, not the records themselves. Stability keeps
    // activities with equal item names in stream order.
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        return ::strncasecmp(itemRecords[a.item].itemName, itemRecords[b.item].itemName,
                             sizeof(ItemRecord::itemName)) < 0;
    });
    std::string out = "[";
    out.reserve(1 << 20);
    // Tracks whether a separator is due. The buffer can't tell, since it is emptied each time it
    // is flushed.
    bool first = true;
    for (const Entry& e : entries) {
        out += first ? "\n" : ",\n";
        first = false;
        out += "{\"itemName\":";
        JSON_TEXT(out, itemRecords[e.item], itemName);
        const char* body = e.record + 1 + 20;
        const int kind = static_cast<unsigned char>(e.record[0]);
        out += kind == kOrdered    ? ",\"kind\":\"ORDERED\""
               : kind == kReceived ? ",\"kind\":\"RECEIVED\""
                                   : ",\"kind\":\"SOLD\"";
        char date[21] = {};
        std::memcpy(date, e.record + 1, 20);
        const std::int64_t key = DateKey(date);
        char iso[32];
        // The key gives the ISO order directly: 20070305 becomes 2007-03-05.
        std::snprintf(iso, sizeof iso, ",\"date\":\"%04d-%02d-%02d\"",
                      static_cast<int>(key / 10000), static_cast<int>(key / 100 % 100),
                      static_cast<int>(key % 100));
        out += iso;
        if (kind == kOrdered) {
            OrderedActivity o;
            std::memcpy(&o, body, sizeof o);
            out += ",\"quantity\":";
            JsonNumber(out, o.quantity);
            out += ",\"vendor\":";
            JSON_TEXT(out, o, vendor);
        } else if (kind == kReceived) {
            ReceivedActivity r;
            std::memcpy(&r, body, sizeof r);
            out += ",\"quantity\":";
            JsonNumber(out, r.quantity);
            out += ",\"cost\":";
            JsonNumber(out, r.cost);
            out += ",\"vendor\":";
            JSON_TEXT(out, r, vendor);
        } else {
            SoldActivity a;
            std::memcpy(&a, body, sizeof a);
            out += ",\"quantity\":";
            JsonNumber(out, a.quantity);
            out += ",\"price\":";
            JsonNumber(out, a.price);
            out += ",\"cost\":";
            JsonNumber(out, a.cost);
            // A sale carries its own copy of the customer, so the customer file is not read here.
            const CustomerRecord& c = a.customer;
            out += ",\"customerLastName\":";
            JSON_TEXT(out, c, lastName);
            out += ",\"customerFirstName\":";
            JSON_TEXT(out, c, firstName);
            out += ",\"customerStreet\":";
            JSON_TEXT(out, c, street);
            out += ",\"customerCity\":";
            JSON_TEXT(out, c, city);
            out += ",\"customerState\":";
            JSON_TEXT(out, c, state);
            out += ",\"customerZip\":";
            JSON_TEXT(out, c, zip);
            out += ",\"customerPhone\":";
            JSON_TEXT(out, c, phone);
        }
        out += '}';
        // Flushes after a whole object once the buffer reaches 1 MiB, which bounds memory however
        // many activities there are.
        if (out.size() >= (1 << 20)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    // With no entries the output is "[]"; otherwise the closing bracket goes on its own line after
    // the last object.
    out += first ? "]\n" : "\n]\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

// The report's figures: each item's figures recomputed from its activities,
// summed, and the earliest date, in one pass over the stream.
int Totals(const std::string& dir) {
    const std::string_view items = Map(dir + "/Items.DDG");
    const std::string_view stream = Map(dir + "/Activity.DDG");
    const std::size_t count = items.size() / sizeof(ItemRecord);
    // Running totals in the order of `values` below, which is also the order they are printed in.
    double sums[9] = {};
    std::int64_t earliest = INT64_MAX;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < count; ++i) {
        ItemRecord item;
        std::memcpy(&item, items.data() + i * sizeof item, sizeof item);
        // An item whose group is present has its stored figures thrown away and rebuilt. Once the
        // stream has run out, the remaining items keep the figures from their records.
        if (pos < stream.size() && stream[pos] == 0x01) {
            item.soldToDate = item.soldThisCycle = item.grossToDate = item.grossThisCycle = 0;
            item.netToDate = item.netThisCycle = item.quantityOrdered = 0;
            // Stock restarts from the base quantity, and receipts and sales then move it. With
            // base 10, an order of 5, its receipt and a sale of 3 at price 4 and cost 2.5, stock
            // ends at 12, ordered at 0, gross at 12 and net at 4.5.
            item.quantityInStock = item.baseQuantity;
            ++pos;
            while (pos < stream.size() && stream[pos] == 0x05) {
                const char* record = stream.data() + pos + 1;
                char date[21] = {};
                std::memcpy(date, record + 1, 20);
                const std::int64_t key = DateKey(date);
                // An unreadable date has the key -1 and would win every comparison, so it is left
                // out. If no date reads, INT64_MAX is what gets printed.
                if (key >= 0 && key < earliest)
                    earliest = key;
                const char* body = record + 1 + 20;
                if (record[0] == kOrdered) {
                    OrderedActivity o;
                    std::memcpy(&o, body, sizeof o);
                    item.quantityOrdered += o.quantity;
                } else if (record[0] == kReceived) {
                    ReceivedActivity r;
                    std::memcpy(&r, body, sizeof r);
                    item.quantityOrdered -= r.quantity;
                    item.quantityInStock += r.quantity;
                    // A receipt begins a new cycle, so the order of the records counts: a sale
                    // before it stays in the to-date sums but drops out of the cycle sums.
                    item.soldThisCycle = item.grossThisCycle = item.netThisCycle = 0;
                } else {
                    SoldActivity a;
                    std::memcpy(&a, body, sizeof a);
                    item.soldToDate += a.quantity;
                    item.soldThisCycle += a.quantity;
                    item.grossToDate += a.quantity * a.price;
                    item.grossThisCycle += a.quantity * a.price;
                    item.netToDate += (a.price - a.cost) * a.quantity;
                    item.netThisCycle += (a.price - a.cost) * a.quantity;
                    item.quantityInStock -= a.quantity;
                }
                pos += 2 + 20 + BodySize(static_cast<unsigned char>(record[0]));
            }
            // Steps over the group's closing byte, so that `pos` stands at the next item's 0x01
            // when the loop comes round.
            ++pos;
        }
        const double values[9] = {item.grossThisCycle,
                                  item.grossToDate,
                                  item.netThisCycle,
                                  item.netToDate,
                                  item.soldThisCycle,
                                  item.soldToDate,
                                  item.quantityInStock * item.cost,
                                  item.quantityOrdered,
                                  item.quantityInStock};
        for (int k = 0; k < 9; ++k)
            sums[k] += values[k];
    }
    std::printf("%zu items, earliest %lld\n", count, static_cast<long long>(earliest));
    for (double sum : sums)
        std::printf("%.2f\n", sum);
    return 0;
}

int ItemsPage(const std::string& dir, const std::string& file) {
    const std::string_view bytes = Map(dir + "/Items.DDG");
    std::vector<ItemRecord> items(bytes.size() / sizeof(ItemRecord));
    std::memcpy(items.data(), bytes.data(), items.size() * sizeof(ItemRecord));
    std::stable_sort(items.begin(), items.end(), [](const ItemRecord& a, const ItemRecord& b) {
        return ::strncasecmp(a.itemName, b.itemName, sizeof a.itemName) < 0;
    });
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        return 1;
    int lines = 0;
    // Sets the count to its own five lines, so a page takes 59 items before the next header.
    auto header = [&] {
        std::fprintf(out, "1/1/2027\r\nItem List\r\n\r\n");
        std::fprintf(out, "%-22s%-22s%-12s%-12s%-12s\r\n", "Item Name", "Number", "Cost", "Stocked",
                     "Ordered");
        std::fprintf(out, "%s\r\n", std::string(80, '-').c_str());
        lines = 5;
    };
    header();
    for (const ItemRecord& item : items) {
        // Text is cut to 20 characters and padded to 22, which keeps a gap of at least two spaces.
        // The dollar sign and 11 columns match the 12 of the Cost caption, so ordinary rows come
        // to 80 columns.
        std::fprintf(out, "%-22.20s%-22.20s$%-11.2f%-12.1f%-12.1f\r\n", item.itemName,
                     item.itemNumber, item.cost, item.quantityInStock, item.quantityOrdered);
        if (++lines == 64)
            header();
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

// The backup is a vendor count, the vendor records, an item count, the item records and then the
// activity stream up to the end of the file. Restore relies on this order. Customers are not part
// of it.
int Backup(const std::string& dir, const std::string& file) {
    const std::string_view vendors = Map(dir + "/Vendors.DDG");
    const std::string_view items = Map(dir + "/Items.DDG");
    const std::string_view stream = Map(dir + "/Activity.DDG");
    // Returns the four bytes of a 32-bit count in the machine's own byte order, as Restore reads
    // them back with memcpy.
    const auto count = [](std::size_t n) {
        const std::int32_t value = static_cast<std::int32_t>(n);
        return std::string(reinterpret_cast<const char*>(&value), sizeof value);
    };
    // The strings made by `count` are temporaries that the views point into. They live until the
    // whole return expression is done, so the views stay good throughout the call.
    return WriteSynced(file, {count(vendors.size() / sizeof(VendorRecord)), vendors,
                              count(items.size() / sizeof(ItemRecord)), items, stream})
               ? 0
               : 1;
}

int Restore(const std::string& file, const std::string& dir) {
    const std::string_view bytes = Map(file);
    const std::string_view all = bytes;
    std::size_t at = 0;
    // Each call reads a count and then that many records, and moves `at` past both. The calls must
    // therefore follow the order in the file, vendors before items; what is left after them is the
    // activity stream, which has no count.
    const auto part = [&](std::size_t recordSize) {
        std::int32_t n = 0;
        std::memcpy(&n, bytes.data() + at, sizeof n);
        at += sizeof n;
        const std::size_t size = static_cast<std::size_t>(n) * recordSize;
        const std::string_view piece = all.substr(at, size);
        at += size;
        return piece;
    };
    const std::string_view vendors = part(sizeof(VendorRecord));
    const std::string_view items = part(sizeof(ItemRecord));
    // Customers are not in the backup, so the present file is written back with the same bytes.
    // The view stays good because WriteSynced replaces the name and leaves the mapped file alone.
    const std::string_view customers = Map(dir + "/Customer.DDG");
    // The files are replaced one at a time, and the first failure stops the chain, leaving the
    // later ones as they were.
    return WriteSynced(dir + "/Vendors.DDG", {vendors}) &&
                   WriteSynced(dir + "/Items.DDG", {items}) &&
                   WriteSynced(dir + "/Activity.DDG", {all.substr(at)}) &&
                   WriteSynced(dir + "/Customer.DDG", {customers})
               ? 0
               : 1;
}

int Purge(const std::string& dir, const std::string& date) {
    const std::int64_t cutoff = DateKey(date.c_str());
    const std::string_view items = Map(dir + "/Items.DDG");
    const std::string_view stream = Map(dir + "/Activity.DDG");
    const std::string_view customers = Map(dir + "/Customer.DDG");
    std::string kept;
    // The result is never longer than the stream, so this one reservation is enough.
    kept.reserve(stream.size());
    const std::size_t itemCount = items.size() / sizeof(ItemRecord);
    std::size_t pos = 0;
    std::size_t group = 0;
    while (pos < stream.size() && stream[pos] == 0x01 && group < itemCount) {
        // The marks of a group are kept even when all its records go. Groups belong to items by
        // position alone, so dropping an empty one would shift the activities of every later item.
        kept += stream[pos++];
        while (pos < stream.size() && stream[pos] == 0x05) {
            const char* record = stream.data() + pos + 1;
            const std::size_t size = 2 + 20 + BodySize(static_cast<unsigned char>(record[0]));
            char text[21] = {};
            std::memcpy(text, record + 1, 20);
            const std::int64_t key = DateKey(text);
            // Keeps the cutoff day itself and any record whose date does not read. With a cutoff
            // of 1/1/2007, key 20070101, a record of 12/31/2006 has key 20061231 and is dropped.
            // An unreadable cutoff is -1 and drops nothing.
            if (key < 0 || key >= cutoff)
                kept.append(stream, pos, size);
            pos += size;
        }
        if (pos < stream.size())
            kept += stream[pos++];
        ++group;
    }
    // Carries over unchanged whatever follows the last group; at the end of the stream this adds
    // nothing.
    kept.append(stream, pos, std::string::npos);
    // Items and customers go back with the bytes they had. The new activity stream is complete in
    // memory before the first file is written.
    return WriteSynced(dir + "/Items.DDG", {items}) && WriteSynced(dir + "/Activity.DDG", {kept}) &&
                   WriteSynced(dir + "/Customer.DDG", {customers})
               ? 0
               : 1;
}

// What recording one change costs at the least: its bytes at the end of a
// file, made durable.
int Append(const std::string& path, const std::string& bytes) {
    const std::string entry(static_cast<std::size_t>(std::atol(bytes.c_str())), 'x');
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return 1;
    // The one write must take all the bytes, as a short write counts as failure. fdatasync then
    // waits for the data and the new file size to reach the disk, and runs only if the write was
    // complete.
    const bool written =
        ::write(fd, entry.data(), entry.size()) == static_cast<ssize_t>(entry.size()) &&
        ::fdatasync(fd) == 0;
    ::close(fd);
    return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Each command needs at least one operand, so with fewer arguments the name stays empty,
    // matches nothing and falls through to the usage line.
    const std::string what = argc > 2 ? argv[1] : "";
    if (what == "read")
        return Read(argv[2]);
    if (what == "list")
        return List(argv[2]);
    // Commands with two operands test for the second here, so leaving it out also ends at the
    // usage line and exit code 2. Code 1 is left for work that failed.
    if (what == "export" && argc > 3)
        return Export(argv[2], argv[3]);
    if (what == "import-items" && argc > 3)
        return ImportItems(argv[2], argv[3]);
    if (what == "customers")
        return Customers(argv[2]);
    if (what == "json")
        return Json(argv[2]);
    if (what == "totals")
        return Totals(argv[2]);
    if (what == "items" && argc > 3)
        return ItemsPage(argv[2], argv[3]);
    if (what == "backup" && argc > 3)
        return Backup(argv[2], argv[3]);
    if (what == "restore" && argc > 3)
        return Restore(argv[2], argv[3]);
    if (what == "purge" && argc > 3)
        return Purge(argv[2], argv[3]);
    if (what == "append" && argc > 3)
        return Append(argv[2], argv[3]);
    std::fprintf(stderr, "usage: see the head of bench/anchor/Anchor.cpp\n");
    return 2;
}
