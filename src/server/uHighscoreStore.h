// The worldwide list on disk: an SQLite file or a PostgreSQL database behind
// Qt SQL. The store creates and upgrades its own schema, writes every entry
// in one transaction with prepared statements, and keeps each entry once.
#pragma once

#include <QString>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "server/uHighscoreForm.h"

class QSqlQuery;

namespace tessum::server {

// One row of the list, best first.
struct TListRow {
    int Rank = 0;
    TNetEntry Entry;
    std::string Received;  // "YYYY-MM-DD HH:MM:SS", UTC
};

class THighscoreStore {
public:
    enum class TAdd { Stored, Duplicate, Failed };

    // The newest schema this server knows; a database of a newer one is left alone.
    static constexpr int SchemaVersion = 1;

    THighscoreStore();
    ~THighscoreStore();
    THighscoreStore(const THighscoreStore&) = delete;
    THighscoreStore& operator=(const THighscoreStore&) = delete;

    // Url: "sqlite:PATH" or "postgresql://user[:password]@host[:port]/database"
    // (an empty host and "?host=/socket/folder" for a Unix socket). False with
    // Error set when the database cannot be opened or prepared.
    bool Open(const QString& Url, QString& Error);
    void Close();
    bool IsPostgres() const { return postgres_; }

    // Received is the arrival time in UTC, "YYYY-MM-DD HH:MM:SS".
    TAdd Add(const TNetEntry& Entry, const std::string& Received, QString* Error = nullptr);

    // Rows Offset .. Offset + Limit - 1 of a variant's list, ranked by share
    // of the stones, then time, then arrival.
    std::vector<TListRow> List(int Variant, int Offset, int Limit);
    int Count(int Variant);

private:
    bool Migrate(QString& Error);

    QString connection_;
    bool postgres_ = false;
    // Prepared once: on PostgreSQL each prepare is a round trip of its own.
    std::unique_ptr<QSqlQuery> insert_;
};

}  // namespace tessum::server
