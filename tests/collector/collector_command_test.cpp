// quorvant-collector on the command line against a real PostgreSQL: moving a
// SQLite collector's data with --copy-from, and what its log line shows of a
// connection string.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "collector/postgres_submission_store.h"
#include "collector/sqlite_submission_store.h"
#include "support/child_process.h"
#include "support/pg_temp_cluster.h"
#include "support/test_env.h"

namespace quorvant::collector {
namespace {

class CollectorCommandTest : public ::testing::Test {
 protected:
  CollectorCommandTest() {
    const std::string name =
        std::string("command_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    testing::SharedPgTempCluster().CreateDatabase(name);
    conninfo_ = testing::SharedPgTempCluster().ConnectionString(name);
  }
  // Runs the collector to its end; its exit status, output in out.
  int Collector(std::vector<std::string> args, std::string& out) {
    args.insert(args.begin(), QUORVANT_COLLECTOR_PATH);
    const std::string log = dir_.File("run" + std::to_string(runs_++) + ".log");
    const int status = testing::RunToEnd(args, log);
    out = testing::ReadFileOrDie(log);
    return status;
  }
  std::string Copy(const std::string& from, int expected_status = 0) {
    std::string out;
    EXPECT_EQ(Collector({"--copy-from", from, "--db", conninfo_}, out), expected_status) << out;
    return out;
  }
  // Everything the store hands out for the survey, one line per submission.
  static std::string Dump(SubmissionStore& store, const std::string& survey,
                          const std::string& password) {
    const FetchResult r = store.Fetch(survey, password, "");
    std::string text = std::to_string(static_cast<int>(r.status)) + "\n";
    for (const Submission& s : r.submissions) {
      text += s.stamp + "|" + s.remote + "|" + s.agent;
      for (const auto& [name, value] : s.fields) text += "|" + name + "=" + value;
      text += "\n";
    }
    return text;
  }

  testing::TempDir dir_;
  std::string conninfo_;
  int runs_ = 0;
};

// A SQLite collector's surveys and submissions, with awkward bytes and
// identical submissions in one second, arrive unchanged; copying again adds
// only what is new; the passwords still work because their hashes came along.
TEST_F(CollectorCommandTest, CopyFromSqliteKeepsEverythingAndIsIdempotent) {
  int64_t now = 1765188000;
  const std::string old_db = dir_.File("old.db");
  std::mt19937 random(27);
  {
    SqliteSubmissionStore old(old_db, [&] { return now; });
    old.Register("Alpha", "NA", "alpha-pw");
    old.Register("B\xff\xfe", "acct", "beta pw");
    for (int i = 0; i < 300; ++i) {
      const std::string survey = random() % 3 ? "Alpha" : "B\xff\xfe";
      std::string answer(random() % 20, 'x');
      for (char& c : answer) c = static_cast<char>(random() % 256);
      old.Submit(survey, "10.0.0." + std::to_string(random() % 4), "agent\xc3", {{"qvx1", answer}});
      old.Submit(survey, "10.0.0.9", "same", {{"qvx1", "same"}});  // twins in one second
      if (random() % 7 == 0) ++now;
    }
  }
  now += 2;
  EXPECT_NE(
      Copy(old_db).find("copied 2 surveys (0 already there) and 600 submissions (0 already there)"),
      std::string::npos);
  EXPECT_NE(
      Copy(old_db).find("copied 0 surveys (2 already there) and 0 submissions (600 already there)"),
      std::string::npos);
  {
    SqliteSubmissionStore old(old_db, [&] { return now; });
    old.Submit("Alpha", "10.0.0.9", "same", {{"qvx1", "same"}});
  }
  now += 2;
  EXPECT_NE(Copy(old_db).find("and 1 submissions (600 already there)"), std::string::npos);

  SqliteSubmissionStore reference(old_db, [&] { return now; });
  PostgresSubmissionStore copied(conninfo_);
  for (const auto& [survey, password] :
       {std::pair<std::string, std::string>{"Alpha", "alpha-pw"}, {"B\xff\xfe", "beta pw"}}) {
    EXPECT_EQ(Dump(copied, survey, password), Dump(reference, survey, password));
    EXPECT_EQ(copied.Fetch(survey, "wrong", "").status, FetchStatus::kWrongPassword);
  }
  EXPECT_EQ(copied.Register("Alpha", "NA", "thief"), Registration::kPasswordMismatch);

  // Damaged or missing sources: a clear error, nothing copied.
  testing::WriteFileOrDie(dir_.File("garbage.db"), std::string(5000, '\x42'));
  EXPECT_NE(Copy(dir_.File("garbage.db"), 1).find("quorvant-collector: "), std::string::npos);
  EXPECT_NE(Copy(dir_.File("missing.db"), 1).find("no such file"), std::string::npos);
  std::string out;
  EXPECT_EQ(Collector({"--copy-from", old_db, "--db", dir_.File("new.db")}, out), 2);
  EXPECT_NE(out.find("--copy-from needs --db with a PostgreSQL connection string"),
            std::string::npos);
  EXPECT_EQ(Dump(copied, "Alpha", "alpha-pw"), Dump(reference, "Alpha", "alpha-pw"));
}

// The password of a connection string never reaches the log, in either
// form of connection string, also when the database cannot be reached.
TEST_F(CollectorCommandTest, LogLinesNeverShowThePassword) {
  const int port = testing::SharedPgTempCluster().port();
  const std::string keyword = conninfo_ + " password='sekret 123'";
  const std::string uri = "postgresql://quorvant:sekret%20123@127.0.0.1:" + std::to_string(port) +
                          "/command_LogLinesNeverShowThePassword";
  for (const std::string& db : {keyword, uri}) {
    const std::string log = dir_.File("serve" + std::to_string(runs_++) + ".log");
    testing::WriteFileOrDie(log, "");
    {
      testing::ChildProcess collector(
          {QUORVANT_COLLECTOR_PATH, "--listen", "127.0.0.1:0", "--db", db}, log);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (testing::ReadFileOrDie(log).find("serving") == std::string::npos &&
             std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      EXPECT_EQ(collector.Kill(SIGTERM), 0);
    }
    const std::string text = testing::ReadFileOrDie(log);
    EXPECT_NE(text.find("(database postgresql "), std::string::npos) << text;
    EXPECT_NE(text.find("password=***"), std::string::npos) << text;
    EXPECT_EQ(text.find("sekret"), std::string::npos) << text;
  }
  std::string out;
  const std::string unreachable = "postgresql://quorvant:sekret@127.0.0.1:1/none";
  EXPECT_EQ(Collector({"--listen", "127.0.0.1:0", "--db", unreachable}, out), 1);
  EXPECT_NE(out.find("cannot connect to the database"), std::string::npos) << out;
  EXPECT_EQ(out.find("sekret"), std::string::npos) << out;
}

}  // namespace
}  // namespace quorvant::collector
