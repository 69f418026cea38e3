// Reading a damaged store row by row and swapping a fresh store in its place without ever leaving the
// path empty: the damaged file is first linked (or copied) to its kept name, the fresh one is written
// beside it under a temporary name and renamed over the path last.
#include "platform/backends/shared/SqliteSalvage.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace Platform {

namespace {

namespace fs = std::filesystem;

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

// What a seek to the first rowid >= `from` finds: a row, the end of the table, or a page that fails.
enum class Seek { Row, End, Fails };

Seek SeekFrom(sqlite3_stmt* probe, std::int64_t from, std::int64_t& found) {
    sqlite3_reset(probe);
    sqlite3_bind_int64(probe, 1, from);
    const int rc = sqlite3_step(probe);
    if (rc == SQLITE_ROW) {
        found = sqlite3_column_int64(probe, 0);
        return Seek::Row;
    }
    return rc == SQLITE_DONE ? Seek::End : Seek::Fails;
}

// A hostile file can hold damage at every other row; the seeks past it stop after this many.
constexpr int kSeekBudget = 4096;

// The first rowid after `after` whose page reads, found by seeking ever further (1, 2, 4, ... rowids on)
// and then narrowing back to the first seek that works. A seek into a damaged page fails; one past it
// lands in the next good page.
std::optional<std::int64_t> NextReadable(sqlite3_stmt* probe, std::int64_t after, int& budget) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t failed = after;
    std::int64_t found = 0;
    for (std::int64_t step = 1;; step *= 2) {
        const std::int64_t at = after > kMax - step ? kMax : after + step;
        if (--budget < 0) return std::nullopt;
        const Seek seek = SeekFrom(probe, at, found);
        if (seek != Seek::Fails) {
            std::int64_t works = at;  // first seek known not to fail
            while (works - failed > 1) {
                const std::int64_t mid = failed + (works - failed) / 2;
                if (--budget < 0) return std::nullopt;
                if (SeekFrom(probe, mid, found) == Seek::Fails)
                    failed = mid;
                else
                    works = mid;
            }
            if (SeekFrom(probe, works, found) != Seek::Row) return std::nullopt;
            return found;
        }
        failed = at;
        if (at == kMax || step > kMax / 2) return std::nullopt;
    }
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
    return text;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

void SyncFolderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    const int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A second name for the damaged file's bytes: a hard link where the file system has them, else a copy
// made durable before anything else moves.
bool KeepUnder(const std::string& from, const std::string& to, std::string* error) {
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    const int in = ::open(from.c_str(), O_RDONLY);
    const int out = in < 0 ? -1 : ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    bool ok = in >= 0 && out >= 0;
    char buffer[1 << 16];
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) break;
        ok = n > 0 && ::write(out, buffer, static_cast<std::size_t>(n)) == n;
    }
    ok = ok && ::fsync(out) == 0;
    if (!ok && error) *error = std::string("cannot keep a copy of it: ") + std::strerror(errno);
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
    if (!ok && out >= 0) ::unlink(to.c_str());  // our own partial copy, never the damaged file
    return ok;
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The fresh store as one file with no journal beside it, so that a rename moves all of it.
bool WriteFreshStore(const std::string& path, const std::map<std::string, StoredValue>& rows, std::string* error) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) ::unlink((path + suffix).c_str());
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
              Exec(db, "PRAGMA journal_mode=DELETE") && Exec(db, "PRAGMA synchronous=FULL") &&
              Exec(db, SqliteSalvage::kCreateTable) && Exec(db, "BEGIN IMMEDIATE");
    if (ok) {
        Statement put(db, "INSERT INTO prefs (key, type, int_value, float_value, text_value) VALUES (?, ?, ?, ?, ?)");
        ok = put.stmt != nullptr;
        for (const auto& [key, value] : rows) {
            if (!ok) break;
            sqlite3_reset(put.stmt);
            sqlite3_clear_bindings(put.stmt);
            sqlite3_bind_text(put.stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (const auto* i = std::get_if<std::int32_t>(&value)) {
                sqlite3_bind_int(put.stmt, 2, 0);
                sqlite3_bind_int(put.stmt, 3, *i);
            } else if (const auto* f = std::get_if<float>(&value)) {
                sqlite3_bind_int(put.stmt, 2, 1);
                sqlite3_bind_double(put.stmt, 4, *f);
            } else {
                const auto& t = std::get<std::string>(value);
                sqlite3_bind_int(put.stmt, 2, 2);
                sqlite3_bind_text(put.stmt, 5, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            }
            ok = sqlite3_step(put.stmt) == SQLITE_DONE;
        }
    }
    ok = ok && Exec(db, "COMMIT");
    if (!ok && error) *error = db ? sqlite3_errmsg(db) : "cannot create it";
    if (sqlite3_close(db) != SQLITE_OK) ok = false;
    if (!ok) {
        if (error && error->empty()) *error = "cannot write it";
        ::unlink(path.c_str());
        ::unlink((path + "-journal").c_str());
    }
    return ok;
}

// The file's own bytes, for the rows whose way down the table's tree is gone.
class PageReader {
public:
    explicit PageReader(const std::string& path) {
        bytes_ = ReadAll(path);
        // The header's page size, else the size SQLite has made since 3.12; a header that is gone
        // says nothing, not even how much of each page it keeps to itself.
        header_ = bytes_.compare(0, 16, std::string_view("SQLite format 3\0", 16)) == 0;
        const bool header = header_;
        std::size_t size = header ? (U8(bytes_, 16) << 8 | U8(bytes_, 17)) : 0;
        if (size == 1) size = 65536;
        pageSize_ = (size >= 512 && size <= 65536 && (size & (size - 1)) == 0) ? size : 4096;
        const std::size_t reserved = header ? U8(bytes_, 20) : 0;
        usable_ = pageSize_ > reserved + 480 ? pageSize_ - reserved : pageSize_;
        pages_ = bytes_.size() / pageSize_;
        ReadLog(path + "-wal");
    }

    // Every cell of every table leaf page that is not on the free list, as its rowid's record.
    template <class Visit>
    void ForEachLeafRecord(Visit&& visit) const {
        const auto free = FreePages();
        for (std::size_t page = 1; page <= pages_; ++page) {
            if (free.count(page)) continue;
            const std::string_view data = Page(page);
            if (data.size() != pageSize_) continue;
            const std::size_t header = page == 1 ? 100 : 0;
            if (U8(data, header) != 0x0d) continue;  // a table's leaf
            const std::size_t cells = U16(data, header + 3);
            const std::string_view usable = data.substr(0, usable_);
            for (std::size_t c = 0; c < cells; ++c) {
                const std::size_t pointer = header + 8 + 2 * c;
                if (pointer + 2 > usable.size()) break;
                std::size_t at = U16(data, pointer);
                if (at < header + 8 || at >= usable.size()) continue;
                std::uint64_t payload = 0, rowid = 0;
                if (!VarintIn(usable, at, payload) || !VarintIn(usable, at, rowid)) continue;
                // A record longer than fits on its page goes on in overflow pages: not one a store writes.
                if (payload > usable_ - 35 || at + payload > usable.size()) continue;
                visit(usable.substr(at, payload));
            }
        }
    }

    // A record's columns as SQLite's serial types give them; false for one that does not parse.
    struct Column {
        enum { Null, Int, Real, Text, Blob } kind = Null;
        std::int64_t i = 0;
        double r = 0;
        std::string_view text;
    };
    static bool Columns(std::string_view record, std::vector<Column>& out) {
        out.clear();
        std::size_t at = 0;
        std::uint64_t headerSize = 0;
        if (!VarintIn(record, at, headerSize) || headerSize > record.size() || headerSize < at) return false;
        std::vector<std::uint64_t> types;
        while (at < headerSize) {
            std::uint64_t t = 0;
            if (!VarintIn(record, at, t)) return false;
            types.push_back(t);
        }
        std::size_t data = headerSize;
        static const int kIntBytes[] = {0, 1, 2, 3, 4, 6, 8};
        for (const std::uint64_t t : types) {
            Column column;
            std::size_t length = 0;
            if (t == 0) {
            } else if (t <= 6) {
                length = static_cast<std::size_t>(kIntBytes[t]);
                if (data + length > record.size()) return false;
                std::uint64_t v = (static_cast<unsigned char>(record[data]) & 0x80) ? ~std::uint64_t{0} : 0;
                for (std::size_t b = 0; b < length; ++b) v = v << 8 | static_cast<unsigned char>(record[data + b]);
                column.kind = Column::Int;
                column.i = static_cast<std::int64_t>(v);
            } else if (t == 7) {
                length = 8;
                if (data + length > record.size()) return false;
                std::uint64_t v = 0;
                for (std::size_t b = 0; b < 8; ++b) v = v << 8 | static_cast<unsigned char>(record[data + b]);
                std::memcpy(&column.r, &v, sizeof v);
                column.kind = Column::Real;
            } else if (t == 8 || t == 9) {
                column.kind = Column::Int;
                column.i = t == 9 ? 1 : 0;
            } else if (t >= 12) {
                length = static_cast<std::size_t>((t - 12) / 2);
                if (data + length > record.size()) return false;
                column.kind = t % 2 ? Column::Text : Column::Blob;
                column.text = record.substr(data, length);
            } else {
                return false;  // 10 and 11 are reserved
            }
            data += length;
            out.push_back(column);
        }
        return true;
    }

private:
    static constexpr std::size_t kLargest = std::size_t{64} << 20;  // a store of settings is a few pages

    static std::string ReadAll(const std::string& path) {
        std::string bytes;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return bytes;
        char buffer[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0 || bytes.size() + static_cast<std::size_t>(n) > kLargest) break;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
        return bytes;
    }
    static std::size_t U8(std::string_view d, std::size_t at) {
        return at < d.size() ? static_cast<unsigned char>(d[at]) : 0;
    }
    static std::size_t U16(std::string_view d, std::size_t at) { return U8(d, at) << 8 | U8(d, at + 1); }
    static std::size_t U32(std::string_view d, std::size_t at) { return U16(d, at) << 16 | U16(d, at + 2); }
    static bool VarintIn(std::string_view data, std::size_t& at, std::uint64_t& out) {
        out = 0;
        for (int i = 0; i < 9; ++i) {
            if (at >= data.size()) return false;
            const auto byte = static_cast<unsigned char>(data[at++]);
            if (i == 8) {
                out = out << 8 | byte;
                return true;
            }
            out = out << 7 | (byte & 0x7f);
            if (!(byte & 0x80)) return true;
        }
        return true;
    }

    // The log's committed frames stand for their pages: a page's newest copy is read, as SQLite would.
    void ReadLog(const std::string& walPath) {
        wal_ = ReadAll(walPath);
        const std::string_view w(wal_);
        const std::size_t magic = U32(w, 0);
        if (w.size() < 32 || (magic != 0x377f0682 && magic != 0x377f0683) || U32(w, 8) != pageSize_) return;
        std::map<std::size_t, std::size_t> pending;
        for (std::size_t frame = 32; frame + 24 + pageSize_ <= w.size(); frame += 24 + pageSize_) {
            if (U32(w, frame + 8) != U32(w, 16) || U32(w, frame + 12) != U32(w, 20)) break;  // an older log's
            pending[U32(w, frame)] = frame + 24;
            if (const std::size_t commitSize = U32(w, frame + 4)) {
                for (const auto& [page, at] : pending) logged_[page] = at;
                pending.clear();
                pages_ = std::max(pages_, commitSize);
            }
        }
    }
    std::string_view Page(std::size_t page) const {
        if (const auto it = logged_.find(page); it != logged_.end())
            return std::string_view(wal_).substr(it->second, pageSize_);
        const std::size_t base = (page - 1) * pageSize_;
        return base + pageSize_ <= bytes_.size() ? std::string_view(bytes_).substr(base, pageSize_)
                                                 : std::string_view();
    }
    // The pages the free list holds: old copies of rows that were written over must not come back.
    std::set<std::size_t> FreePages() const {
        std::set<std::size_t> free;
        if (!header_) return free;  // a free list read from garbage would hide good pages
        std::size_t trunk = U32(Page(1), 32);
        while (trunk >= 1 && trunk <= pages_ && free.insert(trunk).second) {
            const std::string_view data = Page(trunk);
            const std::size_t leaves = std::min<std::size_t>(U32(data, 4), (pageSize_ - 8) / 4);
            for (std::size_t i = 0; i < leaves; ++i) free.insert(U32(data, 8 + 4 * i));
            trunk = U32(data, 0);
        }
        return free;
    }

    std::string bytes_;
    bool header_ = false;
    std::string wal_;
    std::map<std::size_t, std::size_t> logged_;  // page -> where its newest committed copy starts in wal_
    std::size_t pageSize_ = 4096;
    std::size_t usable_ = 4096;
    std::size_t pages_ = 0;
};

// A prefs row from its record, as DecodeRow reads one from SQL (a real that is whole is kept as an integer).
bool DecodeRecord(const std::vector<PageReader::Column>& columns, std::string& key, StoredValue& value) {
    using Column = PageReader::Column;
    if (columns.size() != 5 || columns[0].kind != Column::Text || columns[1].kind != Column::Int) return false;
    key.assign(columns[0].text);
    switch (columns[1].i) {
        case 0:
            if (columns[2].kind != Column::Int) return false;
            value = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                columns[2].i, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
            return true;
        case 1: {
            double v = 0;
            if (columns[3].kind == Column::Real)
                v = columns[3].r;
            else if (columns[3].kind == Column::Int)
                v = static_cast<double>(columns[3].i);
            else
                return false;
            constexpr double kMaxFloat = std::numeric_limits<float>::max();
            value = v > kMaxFloat    ? std::numeric_limits<float>::infinity()
                    : v < -kMaxFloat ? -std::numeric_limits<float>::infinity()
                                     : static_cast<float>(v);
            return true;
        }
        case 2:
            if (columns[4].kind != Column::Text) return false;
            value = std::string(columns[4].text);
            return true;
        default: return false;
    }
}

}  // namespace

bool SqliteSalvage::DecodeRow(sqlite3_stmt* stmt, int first, std::string& key, StoredValue& value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, first));
    if (!text) return false;
    key.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, first)));
    switch (sqlite3_column_int(stmt, first + 1)) {
        case 0: {
            // A value written by another hand may not fit: it reads as the nearest 32-bit one.
            const std::int64_t v = sqlite3_column_int64(stmt, first + 2);
            value = static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                                       std::numeric_limits<std::int32_t>::max()));
            return true;
        }
        case 1: {
            // Beyond float's range a double turns into infinity rather than an undefined conversion.
            const double v = sqlite3_column_double(stmt, first + 3);
            constexpr double kMaxFloat = std::numeric_limits<float>::max();
            value = v > kMaxFloat    ? std::numeric_limits<float>::infinity()
                    : v < -kMaxFloat ? -std::numeric_limits<float>::infinity()
                                     : static_cast<float>(v);
            return true;
        }
        case 2: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, first + 4));
            value = std::string(t ? t : "", t ? static_cast<std::size_t>(sqlite3_column_bytes(stmt, first + 4)) : 0);
            return true;
        }
        default: return false;  // a row of a kind we never write
    }
}

std::map<std::string, StoredValue> SqliteSalvage::ReadRows(sqlite3* db) {
    std::map<std::string, StoredValue> rows;
    std::string key;
    StoredValue value;
    // A file cut short reads only with the schema writable (nothing here writes): without it SQLite
    // refuses every page once the header promises more than the file holds.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    Exec(db, "PRAGMA writable_schema=ON");
    // One read transaction for all of it, rather than one per seek.
    Exec(db, "BEGIN");
    {
        const std::string sql =
            std::string("SELECT rowid, ") + kSelectColumns + " FROM prefs WHERE rowid >= ? ORDER BY rowid";
        Statement walk(db, sql.c_str());
        Statement probe(db, "SELECT rowid FROM prefs WHERE rowid >= ? ORDER BY rowid LIMIT 1");
        int budget = kSeekBudget;
        std::int64_t from = std::numeric_limits<std::int64_t>::min();
        while (walk.stmt && probe.stmt) {
            sqlite3_reset(walk.stmt);
            sqlite3_bind_int64(walk.stmt, 1, from);
            bool any = false;
            std::int64_t last = from;
            int rc;
            while ((rc = sqlite3_step(walk.stmt)) == SQLITE_ROW) {
                any = true;
                last = sqlite3_column_int64(walk.stmt, 0);
                if (DecodeRow(walk.stmt, 1, key, value)) rows[key] = value;
            }
            if (rc == SQLITE_DONE) break;
            // The row after the last one read failed; when none was read, the row the walk began at
            // (its rowid may read while the rest of it does not).
            const std::int64_t failedAfter = any ? last : from;
            if (failedAfter == std::numeric_limits<std::int64_t>::max()) break;
            const auto next = NextReadable(probe.stmt, failedAfter, budget);
            if (!next || *next <= failedAfter) break;
            from = *next;
        }
    }
    // The key index is a second way to the rows: it reaches those behind a damaged table page above them.
    {
        Statement keys(db, "SELECT key FROM prefs INDEXED BY sqlite_autoindex_prefs_1 ORDER BY key");
        const std::string sql =
            std::string("SELECT ") + kSelectColumns + " FROM prefs INDEXED BY sqlite_autoindex_prefs_1 WHERE key = ?";
        Statement one(db, sql.c_str());
        while (keys.stmt && one.stmt && sqlite3_step(keys.stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(keys.stmt, 0));
            if (!text) continue;
            const std::string indexed(text, static_cast<std::size_t>(sqlite3_column_bytes(keys.stmt, 0)));
            if (rows.count(indexed)) continue;
            sqlite3_reset(one.stmt);
            sqlite3_bind_text(one.stmt, 1, indexed.c_str(), static_cast<int>(indexed.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(one.stmt) == SQLITE_ROW && DecodeRow(one.stmt, 0, key, value)) rows[key] = value;
        }
    }
    Exec(db, "ROLLBACK");
    // Last, the table's leaf pages read straight from the file: rows whose pages are whole come back
    // even when every page above them in the tree is gone.
    if (const char* file = sqlite3_db_filename(db, "main"); file && *file) {
        std::vector<PageReader::Column> columns;
        PageReader(file).ForEachLeafRecord([&](std::string_view record) {
            if (PageReader::Columns(record, columns) && DecodeRecord(columns, key, value) && !rows.count(key))
                rows[key] = value;
        });
    }
    return rows;
}

std::string SqliteSalvage::MoveAsideAndReplace(const std::string& path, const std::map<std::string, StoredValue>& rows,
                                               std::string* error) {
    const std::string fresh = path + ".salvage";
    if (!WriteFreshStore(fresh, rows, error)) return {};
    std::string kept = path + ".damaged-" + UtcStamp();
    for (int n = 2; Exists(kept) || Exists(kept + "-wal"); ++n)
        kept = path + ".damaged-" + UtcStamp() + "-" + std::to_string(n);
    if (!KeepUnder(path, kept, error)) {
        ::unlink(fresh.c_str());
        return {};
    }
    // The side files belong to the damaged file's bytes; left at the path they would be read into the
    // fresh store. -shm is only an index of -wal, but it goes along so that nothing is deleted.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string side = path + suffix;
        if (Exists(side)) ::rename(side.c_str(), (kept + suffix).c_str());
    }
    SyncFolderOf(path);
    if (::rename(fresh.c_str(), path.c_str()) != 0) {
        if (error) *error = std::string("cannot put the fresh store in its place: ") + std::strerror(errno);
        ::unlink(fresh.c_str());
        return {};
    }
    SyncFolderOf(path);
    return kept;
}

}  // namespace Platform
