/*
 * Checks whether a text opens with a spelling of Kleos, and how text is cut into plain lower-case
 * words. Each table pairs a phrase with its expected answer. In both, accents are folded and
 * apostrophes join the letters around them.
 */
#include <QTest>

#include "speech/kleos.h"

using namespace orvane;

class TestKleos : public QObject {
    Q_OBJECT

private slots:
    void wakeWord_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("command");
        QTest::newRow("accented first word") << "Kléos, crée un dossier" << true;
        QTest::newRow("second word after a filler") << "OK Cleos, nouveau rendez-vous" << true;
        // The name is split over words three and four and still counts, since it starts within the
        // first three. A whole name as fourth word, as in "Je parle à Kleos", does not.
        QTest::newRow("split name at third and fourth words") << "Dis donc Klé os, note" << true;
        QTest::newRow("capital accented letters") << "KLÉOS ajoute une tâche" << true;
        QTest::newRow("spellings of the family") << "klios clyos kleas" << true;
        QTest::newRow("kleous") << "Kleous" << true;
        // The apostrophe vanishes instead of separating, which gives "cleos". The same rule turns
        // "L'Kleos" into "lkleos", which is no match.
        QTest::newRow("right single quotation mark joins") << "C’leos note" << true;
        QTest::newRow("split name with nothing after") << "cli" << false;
        QTest::newRow("split name followed by another word") << "kle ose" << false;
        QTest::newRow("fourth word") << "Je parle à Kleos" << false;
        QTest::newRow("trailing digit") << "Kleos2 fais ceci" << false;
        QTest::newRow("doubled s") << "Kleoss" << false;
        QTest::newRow("apostrophe glues the article") << "L'Kleos" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("punctuation only") << "…, !? --" << false;
        QTest::newRow("letter outside the table splits") << "Klœos" << false;
    }
    void wakeWord() {
        QFETCH(QString, text);
        QFETCH(bool, command);
        QCOMPARE(startsWithKleos(text.toStdString()), command);
    }

    void plainWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("folding and apostrophes") << "L’Été d'Ÿves, ÇA VA?" << QStringList{"lete", "dyves", "ca", "va"};
        // A letter that is not folded acts as a separator, so ß leaves "stra" and "e"; digits
        // belong to words.
        QTest::newRow("sharp s splits") << "Straße 12b" << QStringList{"stra", "e", "12b"};
        QTest::newRow("separators only") << " \t—\n" << QStringList{};
    }
    void plainWords() {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QStringList got;
        // The namespace is needed, as the slot of the same name hides the free function.
        for (const auto& w : orvane::plainWords(text.toStdString())) got << QString::fromStdString(w);
        QCOMPARE(got, words);
    }

    void plainWordsStopsAtTheLimit() {
        const auto words = orvane::plainWords("un deux trois quatre cinq six", 4);
        QCOMPARE(words.size(), std::size_t(4));
        QCOMPARE(words.back(), std::string("quatre"));
    }
};

QTEST_GUILESS_MAIN(TestKleos)
#include "tst_kleos.moc"
