#include "server/uHighscoreStore.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>

namespace tessum::server {

namespace {

QAtomicInt g_connections;

QString ErrorOf(const QSqlQuery& q) { return q.lastError().text(); }

struct TPgAddress {
    QString User, Password, Host, Database;
    int Port = 0;
};

// "postgresql://user[:password]@host[:port]/database[?host=/socket/folder]".
// Taken apart by hand: a socket folder leaves the host part empty, which a
// general URL parser refuses.
bool ParsePostgresUrl(const QString& Url, TPgAddress& A) {
    QString rest = Url.mid(Url.indexOf(QLatin1String("://")) + 3);
    const qsizetype q = rest.indexOf(u'?');
    const QString query = q < 0 ? QString() : rest.mid(q + 1);
    if (q >= 0) rest.truncate(q);
    const qsizetype slash = rest.indexOf(u'/');
    if (slash < 0) return false;
    A.Database = QUrl::fromPercentEncoding(rest.mid(slash + 1).toUtf8());
    QString authority = rest.left(slash);
    const qsizetype at = authority.lastIndexOf(u'@');
    if (at >= 0) {
        const QString user = authority.left(at);
        const qsizetype colon = user.indexOf(u':');
        A.User = QUrl::fromPercentEncoding(user.left(colon < 0 ? user.size() : colon).toUtf8());
        if (colon >= 0) A.Password = QUrl::fromPercentEncoding(user.mid(colon + 1).toUtf8());
        authority = authority.mid(at + 1);
    }
    const qsizetype colon = authority.lastIndexOf(u':');
    if (colon >= 0 && !authority.endsWith(u']')) {
        bool ok = false;
        A.Port = authority.mid(colon + 1).toInt(&ok);
        if (!ok || A.Port <= 0 || A.Port > 65535) return false;
        authority.truncate(colon);
    }
    if (authority.startsWith(u'[') && authority.endsWith(u']')) authority = authority.mid(1, authority.size() - 2);
    A.Host = authority;
    const QUrlQuery items(query);
    if (items.hasQueryItem(QStringLiteral("host")))
        A.Host = items.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    return !A.Database.isEmpty();
}

}  // namespace

THighscoreStore::THighscoreStore()
    : connection_(QStringLiteral("tessum-highscore-%1").arg(g_connections.fetchAndAddRelaxed(1))) {}

THighscoreStore::~THighscoreStore() { Close(); }

void THighscoreStore::Close() {
    insert_.reset();
    if (!QSqlDatabase::contains(connection_)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

bool THighscoreStore::Open(const QString& Url, QString& Error) {
    Close();
    if (Url.startsWith(QLatin1String("sqlite:"))) {
        postgres_ = false;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(Url.mid(7));
        if (!db.open()) {
            Error = db.lastError().text();
            return false;
        }
        QSqlQuery q(db);
        // WAL lets the page be read while an entry is written; the busy time
        // covers a second server process on the same file.
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.exec(QStringLiteral("PRAGMA busy_timeout=5000"))) {
            Error = ErrorOf(q);
            return false;
        }
    } else if (Url.startsWith(QLatin1String("postgresql://")) || Url.startsWith(QLatin1String("postgres://"))) {
        postgres_ = true;
        TPgAddress a;
        if (!ParsePostgresUrl(Url, a)) {
            Error = QStringLiteral("not a database address: %1").arg(Url);
            return false;
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection_);
        db.setHostName(a.Host);
        if (a.Port > 0) db.setPort(a.Port);
        db.setUserName(a.User);
        db.setPassword(a.Password);
        db.setDatabaseName(a.Database);
        if (!db.open()) {
            Error = db.lastError().text();
            return false;
        }
    } else {
        Error = QStringLiteral("the database is \"sqlite:PATH\" or \"postgresql://user@host:port/database\", not %1")
                    .arg(Url);
        return false;
    }
    return Migrate(Error);
}

bool THighscoreStore::Migrate(QString& Error) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    if (!db.transaction()) {
        Error = db.lastError().text();
        return false;
    }
    auto fail = [&](const QString& Text) {
        Error = Text;
        db.rollback();
        return false;
    };
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tessum_schema (version INTEGER NOT NULL)")))
        return fail(ErrorOf(q));
    if (!q.exec(QStringLiteral("SELECT version FROM tessum_schema"))) return fail(ErrorOf(q));
    int version = 0;
    bool hasRow = false;
    if (q.next()) {
        version = q.value(0).toInt();
        hasRow = true;
    }
    if (version > SchemaVersion)
        return fail(QStringLiteral("the database has schema %1, newer than this server's %2")
                        .arg(version)
                        .arg(SchemaVersion));
    if (version < 1) {
        const QString id = postgres_ ? QStringLiteral("id BIGSERIAL PRIMARY KEY")
                                     : QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT");
        // An entry is the same entry when every field the game sends is the
        // same: the game sends its whole table at every submission.
        if (!q.exec(QStringLiteral("CREATE TABLE entries (%1, variant INTEGER NOT NULL, name TEXT NOT NULL, "
                                   "email TEXT NOT NULL, punkte INTEGER NOT NULL, punktegegner INTEGER NOT NULL, "
                                   "runden INTEGER NOT NULL, ki INTEGER NOT NULL, zeit INTEGER NOT NULL, "
                                   "land TEXT NOT NULL, received TEXT NOT NULL, "
                                   "UNIQUE (variant, name, email, punkte, punktegegner, runden, ki, zeit, land))")
                        .arg(id)) ||
            !q.exec(QStringLiteral("CREATE INDEX entries_rank ON entries (variant, punkte DESC, zeit, id)")))
            return fail(ErrorOf(q));
    }
    if (version != SchemaVersion) {
        q.prepare(hasRow ? QStringLiteral("UPDATE tessum_schema SET version = ?")
                         : QStringLiteral("INSERT INTO tessum_schema (version) VALUES (?)"));
        q.addBindValue(SchemaVersion);
        if (!q.exec()) return fail(ErrorOf(q));
    }
    if (!db.commit()) return fail(db.lastError().text());
    return true;
}

THighscoreStore::TAdd THighscoreStore::Add(const TNetEntry& Entry, const std::string& Received, QString* Error) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    auto fail = [&](const QString& Text) {
        if (Error) *Error = Text;
        db.rollback();
        return TAdd::Failed;
    };
    if (!db.isOpen()) {
        if (Error) *Error = QStringLiteral("the database is not open");
        return TAdd::Failed;
    }
    if (!insert_) {
        insert_ = std::make_unique<QSqlQuery>(db);
        if (!insert_->prepare(QStringLiteral(
                "INSERT INTO entries (variant, name, email, punkte, punktegegner, runden, ki, zeit, land, received) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"))) {
            const QString text = ErrorOf(*insert_);
            insert_.reset();
            if (Error) *Error = text;
            return TAdd::Failed;
        }
    }
    if (!db.transaction()) return fail(db.lastError().text());
    QSqlQuery& q = *insert_;
    q.addBindValue(Entry.Variant);
    q.addBindValue(QString::fromStdString(Entry.Name));
    q.addBindValue(QString::fromStdString(Entry.EMail));
    q.addBindValue(Entry.Punkte);
    q.addBindValue(Entry.PunkteGegner);
    q.addBindValue(Entry.Runden);
    q.addBindValue(Entry.KI ? 1 : 0);
    q.addBindValue(Entry.Zeit);
    q.addBindValue(QString::fromStdString(Entry.Land));
    q.addBindValue(QString::fromStdString(Received));
    if (!q.exec()) {
        // A broken connection leaves the statement unusable; the next entry
        // prepares it anew.
        const QString text = ErrorOf(q);
        insert_.reset();
        return fail(text);
    }
    const int added = q.numRowsAffected();
    if (!db.commit()) return fail(db.lastError().text());
    return added > 0 ? TAdd::Stored : TAdd::Duplicate;
}

std::vector<TListRow> THighscoreStore::List(int Variant, int Offset, int Limit) {
    std::vector<TListRow> rows;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.isOpen()) return rows;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT name, email, punkte, punktegegner, runden, ki, zeit, land, received "
                             "FROM entries WHERE variant = ? ORDER BY punkte DESC, zeit ASC, id ASC "
                             "LIMIT ? OFFSET ?"));
    q.addBindValue(Variant);
    q.addBindValue(Limit);
    q.addBindValue(Offset);
    if (!q.exec()) return rows;
    int rank = Offset;
    while (q.next()) {
        TListRow r;
        r.Rank = ++rank;
        r.Entry.Variant = Variant;
        r.Entry.Name = q.value(0).toString().toStdString();
        r.Entry.EMail = q.value(1).toString().toStdString();
        r.Entry.Punkte = q.value(2).toInt();
        r.Entry.PunkteGegner = q.value(3).toInt();
        r.Entry.Runden = q.value(4).toInt();
        r.Entry.KI = q.value(5).toInt() != 0;
        r.Entry.Zeit = q.value(6).toInt();
        r.Entry.Land = q.value(7).toString().toStdString();
        r.Received = q.value(8).toString().toStdString();
        rows.push_back(std::move(r));
    }
    return rows;
}

int THighscoreStore::Count(int Variant) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.isOpen()) return 0;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM entries WHERE variant = ?"));
    q.addBindValue(Variant);
    if (!q.exec() || !q.next()) return 0;
    return q.value(0).toInt();
}

}  // namespace tessum::server
