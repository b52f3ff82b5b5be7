/*
 * Exercises fetch predicates against one SQLite store that initTestCase fills once: ten named
 * items, one item with no text, two folders and two labels. Each table row builds a Predicate.
 * fetchNames runs it through the shared context, sorted by s, and compares the result as a list of
 * texts, so every expected list is written in binary sort order. Later tests check sort order and
 * result types, requests the model rejects with InvalidRequest, pattern length bounds, texts that
 * hold NUL, and fetches in a second context with unsaved edits. Tests that add rows use their own
 * context and delete what they added, because every test reads the same store.
 */
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PredicateCompiler.h"
#include "platform/objectstore/SqliteConnection.h"
#include "support/ObjectStoreTestModel.h"
#include "support/PredicateMetaType.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_Predicate {

// The predicate builder against a small store: comparisons with and without "not set", key
// paths, text matches that fold case and accents and take user text literally, sets, ANY, sort
// order and result kinds, and fetches that see a context's unsaved changes.
class TestPredicate : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<PersistentStoreCoordinator> m_coordinator;
    std::unique_ptr<ManagedObjectContext> m_context;
    QHash<QString, ManagedObject*> m_objects; // by name

    // Records the object under its name, so every name used across all entities must be unique; a
    // repeated name would replace the earlier entry in m_objects. The object is only inserted
    // here, and initTestCase saves them all at once.
    ManagedObject* insert(const QString& entity, const QString& key, const QString& name)
    {
        ManagedObject* object = m_context->insertNewObjectForEntityForName(entity);
        object->setValueForKey(name, key);
        m_objects.insert(name, object);
        return object;
    }

    // Runs an Item fetch and turns the result into the s texts in fetch order, so one comparison
    // shows both which rows matched and how they sorted. A failed fetch comes back as a single
    // "error: ..." entry. A rejected predicate therefore fails the QCOMPARE with its message
    // instead of looking like an empty match. Rows with no s show as "<nil>".
    QStringList fetchNames(ManagedObjectContext& context, const Predicate& predicate,
        const QList<SortDescriptor>& sort = { SortDescriptor("s") })
    {
        FetchRequest request("Item");
        request.setPredicate(predicate);
        request.setSortDescriptors(sort);
        StoreError error;
        const auto result = context.executeFetchRequest(request, &error);
        if (!result)
            return { "error: " + error.description() };
        QStringList names;
        for (ManagedObject* object : result->objects) {
            const QVariant s = object->valueForKey("s");
            names << (s.isValid() ? s.toString() : "<nil>");
        }
        return names;
    }

private slots:
    void initTestCase()
    {
        m_coordinator = ObjectStoreTestModel::open(m_dir.filePath("store.sqlite"));
        m_context = std::make_unique<ManagedObjectContext>(m_coordinator.get());
        ManagedObject* a = insert("Folder", "name", "A");
        ManagedObject* b = insert("Folder", "name", "B");
        ManagedObject* red = insert("Label", "name", "red");
        ManagedObject* blue = insert("Label", "name", "blue");
        // i32 is a QVariant so that one row can leave the attribute unset. under_score gets
        // QVariant(), and the "== nil" row below shows that this reads back as nil, not as a
        // number.
        struct Row {
            const char* s;
            QVariant i32;
            ManagedObject* folder;
            QList<ManagedObject*> labels;
        };
        // The texts differ by case (cafe, CAFÉ) and by accents (Café, Äpfel), and they carry the
        // characters that LIKE, GLOB and SQL quoting treat specially (%, _, ', *, ?). Each
        // text-match row can then show whether such characters stay literal. Folder A holds the
        // first two items and folder B the next two; only the first two items have labels.
        const QList<Row> rows {
            { "Café au lait", 1, a, { red } },
            { "cafe", 2, a, { red, blue } },
            { "CAFÉ", 3, b, {} },
            { "100% sure", 4, b, {} },
            { "under_score", QVariant(), nullptr, {} },
            { "it's", 5, nullptr, {} },
            { "a*b?c", 6, nullptr, {} },
            { "Zebra", 8, nullptr, {} },
            { "apple", 9, nullptr, {} },
            { "Äpfel", 10, nullptr, {} },
        };
        for (const Row& row : rows) {
            ManagedObject* item = insert("Item", "s", QString::fromUtf8(row.s));
            item->setValueForKey(row.i32, "i32");
            item->setObjectForKey(row.folder, "folder");
            for (ManagedObject* label : row.labels)
                item->addObjectForKey(label, "labels");
        }
        m_context->insertNewObjectForEntityForName("Item"); // s not set, i32 = 7 (default)
        QVERIFY(m_context->save());
    }

    void cleanupTestCase()
    {
        // The context is built on the coordinator, so it is released first.
        m_context.reset();
        m_coordinator.reset();
    }

    void table_data()
    {
        // Expected lists follow the binary order of s that fetchNames requests: "<nil>" comes
        // first, upper case comes before lower case, and Äpfel comes last because its first UTF-8
        // byte is above every ASCII byte.
        QTest::addColumn<Predicate>("predicate");
        QTest::addColumn<QStringList>("expected");
        using P = Predicate;
        ManagedObject* a = m_objects.value("A");
        const int cd = P::CaseDiacriticInsensitive;

        QTest::newRow("== text") << (P::key("s") == "cafe") << QStringList { "cafe" };
        QTest::newRow("== number") << (P::key("i32") == 2) << QStringList { "cafe" };
        // Only under_score has i32 unset. The item with no s is excluded because its i32 takes the
        // default 7.
        QTest::newRow("== nil is unset") << (P::key("i32") == nullptr) << QStringList { "under_score" };
        // A != comparison also returns rows whose value is unset. under_score (no i32) is kept,
        // and only Café au lait, with i32 1, is dropped.
        QTest::newRow("!= number keeps unset")
            << (P::key("i32") != 1)
            << QStringList { "<nil>", "100% sure", "CAFÉ", "Zebra", "a*b?c", "apple", "cafe", "it's",
                   "under_score", "Äpfel" };
        // The only row with i32 7 has no s, so adding s != nil leaves nothing.
        QTest::newRow("!= nil") << (P::key("s") != nullptr && P::key("i32") == 7) << QStringList {};
        QTest::newRow("AND") << (P::key("folder") == a && P::key("i32") == 2) << QStringList { "cafe" };
        // NOT of a contains on an unset text counts as true, so the row with no s, the only one
        // with i32 7, is returned.
        QTest::newRow("NOT of a match on unset")
            << (!(P::key("s").contains("e")) && P::key("i32") == 7) << QStringList { "<nil>" };
        QTest::newRow("to-one object") << (P::key("folder") == a) << QStringList { "Café au lait", "cafe" };
        QTest::newRow("key path") << (P::key("folder.name") == "B") << QStringList { "100% sure", "CAFÉ" };
        // Items with no folder give a nil folder.name instead of being dropped by the key path. s
        // != nil only removes the row with no text, which also has no folder.
        QTest::newRow("key path through no folder")
            << (P::key("folder.name") == nullptr && P::key("s") != nullptr)
            << QStringList { "Zebra", "a*b?c", "apple", "it's", "under_score", "Äpfel" };
        QTest::newRow("to-one nil") << (P::key("folder") == nullptr && P::key("i32") == 9)
                                    << QStringList { "apple" };

        // contains[cd] folds both sides, so the É in CAFÉ and Café au lait meets the e in the
        // needle.
        QTest::newRow("contains[cd] Café matches cafe")
            << P::key("s").contains("cafe", cd) << QStringList { "CAFÉ", "Café au lait", "cafe" };
        // Folding applies to the needle too, so CAFÉ finds the same three rows as cafe.
        QTest::newRow("contains[cd] accented needle")
            << P::key("s").contains("CAFÉ", cd) << QStringList { "CAFÉ", "Café au lait", "cafe" };
        // With case folding alone, CAFÉ and Café au lait still differ from cafe by their accent.
        QTest::newRow("contains[c] keeps accents")
            << P::key("s").contains("cafe", P::CaseInsensitive) << QStringList { "cafe" };
        // With accent folding alone, Cafe matches Café au lait but not CAFÉ (upper case) or cafe
        // (lower-case c).
        QTest::newRow("contains[d] keeps case")
            << P::key("s").contains("Cafe", P::DiacriticInsensitive) << QStringList { "Café au lait" };
        // Ä folds to a and case folds, so apf finds Äpfel; apple is not matched because its
        // letters run a-p-p.
        QTest::newRow("contains[cd] umlaut") << P::key("s").contains("apf", cd) << QStringList { "Äpfel" };
        // These rows put LIKE and GLOB special characters and a quote into the needle. Each must
        // match only the row holding that character. The last needle, shaped like SQL, must match
        // nothing and raise no error.
        QTest::newRow("contains % literally") << P::key("s").contains("%", cd) << QStringList { "100% sure" };
        QTest::newRow("contains _ literally")
            << P::key("s").contains("_", cd) << QStringList { "under_score" };
        QTest::newRow("contains ' literally") << P::key("s").contains("'s", cd) << QStringList { "it's" };
        QTest::newRow("contains * literally") << P::key("s").contains("*", cd) << QStringList { "a*b?c" };
        QTest::newRow("contains SQL text literally")
            << P::key("s").contains("' OR 1=1 --", cd) << QStringList {};

        // In like, * stands for any run of characters and ? for exactly one. With cd, Café au lait
        // and CAFÉ fold to match caf*.
        QTest::newRow("like[cd] star")
            << P::key("s").like("caf*", cd) << QStringList { "CAFÉ", "Café au lait", "cafe" };
        // caf? needs a text of exactly four characters, so Café au lait is excluded.
        QTest::newRow("like[cd] question mark")
            << P::key("s").like("caf?", cd) << QStringList { "CAFÉ", "cafe" };
        // A like pattern with no wildcard must match the whole text, not a part of it.
        QTest::newRow("like[cd] whole text")
            << P::key("s").like("CAFE", cd) << QStringList { "CAFÉ", "cafe" };
        // % and _ have no wildcard meaning in like. % alone matches no text, and under_scor_ does
        // not match under_score.
        QTest::newRow("like % is no wildcard") << P::key("s").like("%", cd) << QStringList {};
        QTest::newRow("like % literally") << P::key("s").like("100%*", cd) << QStringList { "100% sure" };
        QTest::newRow("like _ is no wildcard") << P::key("s").like("under_scor_", cd) << QStringList {};
        QTest::newRow("like _ literally")
            << P::key("s").like("under_score", cd) << QStringList { "under_score" };
        QTest::newRow("like ' literally") << P::key("s").like("it's", cd) << QStringList { "it's" };
        // Without options, like is case- and accent-sensitive: Caf* matches Café au lait but not
        // CAFÉ or cafe.
        QTest::newRow("like case-sensitive") << P::key("s").like("Caf*") << QStringList { "Café au lait" };
        // Square brackets are taken as characters, not as a set, so [a]* matches neither apple nor
        // a*b?c.
        QTest::newRow("like case-sensitive [") << P::key("s").like("[a]*") << QStringList {};
        // matches compares the whole text with no wildcards at all. Cafe with cd matches CAFÉ and
        // cafe but not Café au lait, and a* or % match nothing.
        QTest::newRow("matches[cd] folds case and accents")
            << P::key("s").matches("Cafe", cd) << QStringList { "CAFÉ", "cafe" };
        QTest::newRow("matches case-sensitive") << P::key("s").matches("cafe") << QStringList { "cafe" };
        QTest::newRow("matches * and ? literally") << P::key("s").matches("a*b?c", cd) << QStringList { "a*b?c" };
        QTest::newRow("matches * is no wildcard") << P::key("s").matches("a*", cd) << QStringList {};
        QTest::newRow("matches % is no wildcard") << P::key("s").matches("%", cd) << QStringList {};
        // beginsWith anchors at the start, so au inside Café au lait does not count. A % or * in
        // the prefix is taken literally.
        QTest::newRow("beginsWith[cd]")
            << P::key("s").beginsWith("CAF", cd) << QStringList { "CAFÉ", "Café au lait", "cafe" };
        QTest::newRow("beginsWith * literally") << P::key("s").beginsWith("a*", cd) << QStringList { "a*b?c" };
        QTest::newRow("beginsWith % literally") << P::key("s").beginsWith("100%", cd) << QStringList { "100% sure" };
        QTest::newRow("beginsWith _ is no wildcard") << P::key("s").beginsWith("_", cd) << QStringList {};
        QTest::newRow("beginsWith not inside") << P::key("s").beginsWith("au", cd) << QStringList {};
        // An empty prefix matches every row that has a text; the row with no s is still left out.
        QTest::newRow("beginsWith nothing: every text")
            << P::key("s").beginsWith("", cd)
            << QStringList { "100% sure", "CAFÉ", "Café au lait", "Zebra", "a*b?c", "apple", "cafe", "it's",
                   "under_score", "Äpfel" };

        // 99 matches no row and causes no error; only CAFÉ (3) and Café au lait (1) are in the
        // set.
        QTest::newRow("IN numbers") << P::key("i32").in(QList<int> { 1, 3, 99 })
                                    << QStringList { "CAFÉ", "Café au lait" };
        QTest::newRow("IN texts") << P::key("s").in(QStringList { "cafe", "it's", "nothing" })
                                  << QStringList { "cafe", "it's" };
        // An empty set matches nothing rather than failing.
        QTest::newRow("IN nothing") << P::key("i32").in(QList<int> {}) << QStringList {};
        // self compares the objects themselves. In the next row, NOT self IN {apple} is combined
        // with i32 9, which only apple has, so nothing is left.
        QTest::newRow("self IN objects")
            << P::self().in(QList<ManagedObject*> { m_objects.value("apple"), m_objects.value("Zebra") })
            << QStringList { "Zebra", "apple" };
        QTest::newRow("NOT self IN") << (!P::self().in(QList<ManagedObject*> { m_objects.value("apple") })
            && P::key("i32") == 9) << QStringList {};
        QTest::newRow("to-one IN") << P::key("folder").in(QList<ManagedObject*> { a })
                                   << QStringList { "Café au lait", "cafe" };
        // anyIn on the to-many labels matches an item when any of its labels is in the set, given
        // as objects or as object IDs. Only cafe has blue, while red is on both Café au lait and
        // cafe.
        QTest::newRow("ANY IN one label")
            << P::key("labels").anyIn(QList<ManagedObject*> { m_objects.value("blue") })
            << QStringList { "cafe" };
        QTest::newRow("ANY IN either label") << P::key("labels").anyIn(QList<ManagedObjectID> {
            m_objects.value("blue")->objectID(), m_objects.value("red")->objectID() })
                                             << QStringList { "Café au lait", "cafe" };
    }

    void table()
    {
        QFETCH(Predicate, predicate);
        QFETCH(QStringList, expected);
        QCOMPARE(fetchNames(*m_context, predicate), expected);
    }

    // An empty Predicate fetches every Item. Sorting on s compares bytes, not folded or
    // locale-aware text, so CAFÉ comes before Café au lait and Äpfel comes last.
    void sortIsBinaryAndResultsComeAsIDsOrCount()
    {
        const QStringList ascending { "<nil>", "100% sure", "CAFÉ", "Café au lait", "Zebra", "a*b?c", "apple",
            "cafe", "it's", "under_score", "Äpfel" };
        QCOMPARE(fetchNames(*m_context, Predicate()), ascending);
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        // Descending order is the exact reverse, so the unset text sorts last.
        QCOMPARE(fetchNames(*m_context, Predicate(), { SortDescriptor("s", false) }), descending);
        // Sorting by a key path and then by i32 puts folder B (CAFÉ 3, 100% sure 4) before folder
        // A (Café au lait 1, cafe 2).
        QCOMPARE(fetchNames(*m_context, Predicate::key("folder") != nullptr,
                     { SortDescriptor("folder.name", false), SortDescriptor("i32") }),
            (QStringList { "CAFÉ", "100% sure", "Café au lait", "cafe" }));

        FetchRequest request("Item");
        request.setPredicate(Predicate::key("s").contains("cafe", Predicate::CaseDiacriticInsensitive));
        // The count result carries only the number: three texts contain cafe once case and accents
        // are folded.
        request.setResultType(FetchRequest::CountResultType);
        QCOMPARE(m_context->executeFetchRequest(request)->count, 3);
        // The request keeps its predicate. The IDs come back in i32 order 1, 2, 3.
        request.setResultType(FetchRequest::ManagedObjectIDResultType);
        request.setSortDescriptors({ SortDescriptor("i32") });
        const QList<ManagedObjectID> ids = m_context->executeFetchRequest(request)->objectIDs;
        QCOMPARE(ids,
            (QList<ManagedObjectID> { m_objects.value("Café au lait")->objectID(),
                m_objects.value("cafe")->objectID(), m_objects.value("CAFÉ")->objectID() }));
    }

    // Each row is a request that does not fit the Item entity or the bounds in SqliteConnection
    // and PredicateCompiler. requestsThatDoNotFitTheModelFail expects each one to fail with
    // InvalidRequest instead of running.
    void requestsThatDoNotFitTheModelFail_data()
    {
        QTest::addColumn<Predicate>("predicate");
        QTest::newRow("unknown key") << (Predicate::key("colour") == 1);
        QTest::newRow("text against number") << (Predicate::key("i32") == "1");
        QTest::newRow("object of another entity") << (Predicate::key("folder") == m_objects.value("red"));
        // A to-many key compared directly, without anyIn, is rejected.
        QTest::newRow("to-many without ANY") << (Predicate::key("labels") == nullptr);
        QTest::newRow("contains on a number") << Predicate::key("i32").contains("1");
        QTest::newRow("through an attribute") << (Predicate::key("s.name") == "x");
        const int cd = Predicate::CaseDiacriticInsensitive;
        // The pattern is one character over kMaxPatternBytes. It is tried on both the folded LIKE
        // path (cd) and the case-sensitive GLOB path.
        const QString huge(SqliteConnection::kMaxPatternBytes + 1, QChar('x'));
        QTest::newRow("LIKE text longer than a pattern may be") << Predicate::key("s").like(huge, cd);
        QTest::newRow("GLOB text longer than a pattern may be") << Predicate::key("s").like(huge);
        // Half the limit plus one % signs is under the limit as written but over it once every %
        // gains an escape byte. For a limit of 100, 51 signs would become 102 bytes.
        QTest::newRow("LIKE text that escaping makes too long")
            << Predicate::key("s").like(QString(SqliteConnection::kMaxPatternBytes / 2 + 1, QChar('%')), cd);
        QStringList many;
        // i runs from 0 to kMaxTextListValues inclusive, so the list holds one value more than the
        // limit.
        for (int i = 0; i <= PredicateCompiler::kMaxTextListValues; ++i)
            many << QString::number(i);
        QTest::newRow("more texts in a set than may be bound") << Predicate::key("s").in(many);
    }

    void longTextsWithinTheBoundStillMatch()
    {
        // The pattern is ten bytes under kMaxPatternBytes, so it is accepted. An empty list, not
        // an "error:" entry from fetchNames, shows that the fetch ran.
        const QString longText(SqliteConnection::kMaxPatternBytes - 10, QChar('x'));
        QCOMPARE(fetchNames(*m_context, Predicate::key("s").like(longText, Predicate::CaseDiacriticInsensitive)),
            QStringList {});
        // contains with a needle about twice the pattern limit is accepted too; no row has that
        // text.
        QCOMPARE(fetchNames(*m_context, Predicate::key("s").contains(longText + longText)), QStringList {});
    }

    // Uses its own context and marks its two rows with i32 50, which no shared row has. Every
    // predicate is ANDed with mine so that only these two rows can match.
    void textsWithNulCharactersKeepTheirLength()
    {
        ManagedObjectContext context(m_coordinator.get());
        const QString withNul = QString("nul") + QChar(0) + "tail";
        // nul equals withNul up to the NUL, so any step that stopped reading at the NUL would
        // confuse the two texts.
        for (const QString& text : { withNul, QString("nul") }) {
            ManagedObject* item = context.insertNewObjectForEntityForName("Item");
            item->setValueForKey(text, "s");
            item->setValueForKey(50, "i32");
        }
        QVERIFY(context.save());
        const Predicate mine = Predicate::key("i32") == 50;
        QCOMPARE(fetchNames(context, mine && Predicate::key("s").in(QStringList { withNul })),
            QStringList { withNul });
        QCOMPARE(fetchNames(context, mine && Predicate::key("s").in(QStringList { "nul" })), QStringList { "nul" });
        QCOMPARE(fetchNames(context, mine && Predicate::key("s") == withNul), QStringList { withNul });
        QCOMPARE(fetchNames(context, mine && Predicate::key("s").contains(QString(QChar(0)) + "t")),
            QStringList { withNul });
        // Wildcard matches, case-sensitive and not: the NUL is one character, nothing ends there.
        const struct {
            QString pattern;
            QStringList expected;
        } likes[] = {
            { withNul, { withNul } },
            { "nul", { "nul" } },
            { "nul*", { "nul", withNul } },
            { "*tail", { withNul } },
            { QString("nul?tail"), { withNul } },
            { QString("nul") + QChar(0), {} },
            { QString("*") + QChar(0) + "*", { withNul } },
        };
        for (const auto& like : likes) {
            for (int options : { 0, int(Predicate::CaseDiacriticInsensitive) }) {
                QCOMPARE(fetchNames(context, mine && Predicate::key("s").like(like.pattern, options)), like.expected);
                // Upper-casing leaves the NUL, * and ? unchanged. With folding, the upper-case
                // pattern matches as before. Without folding, only a pattern with no letters (the
                // last one) still matches; for example NUL* with options 0 finds nothing.
                const QString upper = like.pattern.toUpper();
                QCOMPARE(fetchNames(context, mine && Predicate::key("s").like(upper, options)),
                    options || upper == like.pattern ? like.expected : QStringList {});
            }
        }
        // Deletes the rows marked with 50 and saves, so the shared store is back to what the other
        // tests expect.
        const QList<ManagedObject*> all = context.executeFetchRequest(FetchRequest("Item"))->objects;
        for (ManagedObject* object : all) {
            if (object->valueForKey("i32") == 50)
                context.deleteObject(object);
        }
        QVERIFY(context.save());
    }

    void requestsThatDoNotFitTheModelFail()
    {
        QFETCH(Predicate, predicate);
        FetchRequest request("Item");
        request.setPredicate(predicate);
        StoreError error;
        QVERIFY(!m_context->executeFetchRequest(request, &error));
        QCOMPARE(error.code(), StoreError::InvalidRequest);
    }

    // All changes stay unsaved in this second context. Its fetches must reflect an insert, a
    // rename, a move into a new folder and a delete, while m_context keeps seeing the stored rows.
    void fetchesSeeUnsavedChangesOfTheirOwnContext()
    {
        ManagedObjectContext context(m_coordinator.get());
        const auto all = context.executeFetchRequest(FetchRequest("Item"))->objects;
        // Looks objects up among those fetched once in this context, so the edits below change
        // this context's objects. The cast gives both returns the same type, as lambda return type
        // deduction requires.
        auto named = [&](const QString& name) {
            for (ManagedObject* object : all) {
                if (object->valueForKey("s").toString() == name)
                    return object;
            }
            return static_cast<ManagedObject*>(nullptr);
        };
        ManagedObject* folder = context.insertNewObjectForEntityForName("Folder");
        folder->setValueForKey(QString("new folder"), "name");
        ManagedObject* added = context.insertNewObjectForEntityForName("Item");
        added->setValueForKey(QString("Cafeteria"), "s");
        added->setObjectForKey(folder, "folder");
        named("CAFÉ")->setValueForKey(QString("tea"), "s");
        named("apple")->setObjectForKey(folder, "folder");
        context.deleteObject(named("cafe"));

        const Predicate cafe = Predicate::key("s").contains("cafe", Predicate::CaseDiacriticInsensitive);
        // CAFÉ was renamed and cafe deleted, so only the new Cafeteria and Café au lait remain.
        // Cafeteria sorts first because e (0x65) is below the first UTF-8 byte of é.
        QCOMPARE(fetchNames(context, cafe), (QStringList { "Cafeteria", "Café au lait" }));
        // apple was moved into the unsaved folder; matching by the object and by folder.name both
        // see it.
        QCOMPARE(
            fetchNames(context, Predicate::key("folder") == folder), (QStringList { "Cafeteria", "apple" }));
        QCOMPARE(fetchNames(context, Predicate::key("folder.name") == "new folder"),
            (QStringList { "Cafeteria", "apple" }));
        FetchRequest request("Item");
        // self == works for an object that has only a temporary ID, for both object and ID
        // results.
        request.setPredicate(Predicate::self() == added);
        QCOMPARE(context.executeFetchRequest(request)->objects, QList<ManagedObject*> { added });
        request.setResultType(FetchRequest::ManagedObjectIDResultType);
        QCOMPARE(
            context.executeFetchRequest(request)->objectIDs, QList<ManagedObjectID> { added->objectID() });
        QVERIFY(added->objectID().isTemporaryID());

        // Nothing was stored: the changes are still pending, and other contexts see the old rows.
        QVERIFY(context.hasChanges());
        QCOMPARE(fetchNames(*m_context, cafe), (QStringList { "CAFÉ", "Café au lait", "cafe" }));
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestPredicate)

} // namespace test_Predicate

#include "test_Predicate.moc"
