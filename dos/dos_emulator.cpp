// The DOS emulator run: the plan (mounts, DOS paths, the command line), the private
// configuration and batch file, the emulator started as a child, and the errorlevel and
// captured output read back.
#include "dos/dos_emulator.h"

#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "dos/ascii.h"
#include "dos/cp437.h"
#include "dos/dos_program.h"
#include "dos/fileops.h"
#include "dos/find.h"
#include "dos/path.h"
#include "dos/tempfile.h"

namespace dos {
namespace {

// The longest command tail DOS passes to a program (after the program word).
constexpr std::size_t kMaxTail = 126;

std::string& emulator_setting() {
  static std::string command;
  return command;
}

std::optional<std::string> real_path(const std::string& p) {
  char* r = ::realpath(p.c_str(), nullptr);
  if (!r) return std::nullopt;
  std::string out = r;
  std::free(r);
  return out;
}

bool is_dir(const std::string& linux_path) {
  struct stat st {};
  return ::stat(linux_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The letter of a drive the run does not use yet, from Y down (Z is the emulator's own).
char free_letter(const DosRun& run) {
  for (char l = 'Y'; l >= 'C'; --l) {
    bool used = run.private_letter == l;
    for (const DosRun::Mount& m : run.mounts) used = used || m.letter == l;
    if (!used) return l;
  }
  return 0;
}

// The DOS form of an existing Linux directory on the run's drives ("C:\GT\SUB", "C:\" for
// a drive's root), through the deepest mount that holds it with 8.3 names all the way; a
// directory no mount holds so gets a free letter of its own.
std::optional<std::string> dos_dir(DosRun& run, const std::string& linux_dir) {
  std::optional<std::string> dir = real_path(linux_dir);
  if (!dir || !is_dir(*dir)) return std::nullopt;
  std::optional<std::string> best;
  std::size_t best_len = 0;
  for (const DosRun::Mount& m : run.mounts) {
    std::optional<std::string> root = real_path(m.linux_dir);
    if (!root) continue;
    std::string prefix = *root == "/" ? "/" : *root + "/";
    std::string rest;
    if (*dir == *root)
      rest.clear();
    else if (dir->starts_with(prefix))
      rest = dir->substr(prefix.size());
    else
      continue;
    std::string form = std::string(1, m.letter) + ":";
    bool dos_names = true;
    std::size_t i = 0;
    while (i < rest.size()) {
      std::size_t j = rest.find('/', i);
      if (j == std::string::npos) j = rest.size();
      std::string part = rest.substr(i, j - i);
      i = j + 1;
      if (!is_dos_name(part)) dos_names = false;
      form += "\\" + ascii_upper(part);
    }
    if (rest.empty()) form += "\\";
    if (dos_names && (!best || root->size() >= best_len)) {
      best = form;
      best_len = root->size();
    }
  }
  if (best) return best;
  char letter = free_letter(run);
  if (!letter) return std::nullopt;
  run.mounts.push_back({letter, *dir});
  return std::string(1, letter) + ":\\";
}

std::string join_dos(const std::string& dir, const std::string& name) {
  return dir.ends_with('\\') ? dir + name : dir + "\\" + name;
}

// The DOS form of a Linux path of an existing file or directory.
std::optional<std::string> dos_file(DosRun& run, const std::string& linux_path) {
  if (is_dir(linux_path)) return dos_dir(run, linux_path);
  std::filesystem::path p(linux_path);
  std::string name = p.filename().string();
  if (!is_dos_name(name)) return std::nullopt;
  std::optional<std::string> dir = dos_dir(run, p.parent_path().string());
  if (!dir) return std::nullopt;
  return join_dos(*dir, ascii_upper(name));
}

// Why DOS would not get `word` as one word, or empty.
std::string word_problem(const std::string& word) {
  for (char c : word) {
    const auto u = static_cast<unsigned char>(c);
    if (c == ' ' || c == '\t') return "holds a blank, which would make two words of it";
    if (c == '<' || c == '>' || c == '|') return std::string("holds \"") + c + "\", a redirection";
    if (c == '"') return "holds a quote";
    if (u < 0x20 || u == 0x7F) return "holds a control character";
  }
  return {};
}

// Whether a Linux directory can stand quoted on a mount line of the configuration.
bool mountable(const std::string& linux_dir) {
  for (char c : linux_dir)
    if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

// A Linux path given as a word (it begins with "/" and holds another "/", which a DOS
// switch does not) of something that exists.
bool linux_path_word(const std::string& word) {
  return word.size() > 1 && word[0] == '/' && word.find('/', 1) != std::string::npos &&
         ::access(word.c_str(), F_OK) == 0;
}

std::string name_of(const std::string& program) {
  return ascii_upper(std::filesystem::path(program).filename().string());
}

std::string doubled_percent(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '%') out += '%';
  }
  return out;
}

std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// The private configuration: nothing of the sysop's, no sound or other devices, the
// fastest the host allows, no waiting for a key after an error.
std::string config_text(const DosRun& run, const std::string& private_dir) {
  std::vector<std::string> lines = {
      "[sdl]",
      "fullscreen=false",
      "autolock=false",
      "waitonerror=false",
      "[dosbox]",
      "captures=" + private_dir,
      "memsize=16",
      "[cpu]",
      "core=auto",
      "cycles=max",
      "[mixer]",
      "nosound=true",
      "[midi]",
      "mpu401=none",
      "mididevice=none",
      "[sblaster]",
      "sbtype=none",
      "oplmode=none",
      "[gus]",
      "gus=false",
      "[speaker]",
      "pcspeaker=false",
      "tandy=off",
      "disney=false",
      "[joystick]",
      "joysticktype=none",
      "[serial]",
      "serial1=disabled",
      "serial2=disabled",
      "serial3=disabled",
      "serial4=disabled",
      "[ipx]",
      "ipx=false",
      "[autoexec]",
      "@echo off",
  };
  for (const DosRun::Mount& m : run.mounts)
    lines.push_back(std::string("mount ") + m.letter + " \"" + m.linux_dir + "\"");
  lines.push_back(std::string("mount ") + run.private_letter + " \"" + private_dir + "\"");
  lines.push_back(std::string(1, run.private_letter) + ":\\RUN.BAT");
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// Text for the terminal or file the program's output goes to, in the locale's set.
std::string for_output(std::string_view cp437) {
  std::string text;
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    if (cp437[i] == 0x1A) break;
    if (cp437[i] == '\r' && i + 1 < cp437.size() && cp437[i + 1] == '\n') continue;
    text += cp437[i];
  }
  const std::string codeset = nl_langinfo(CODESET);
  if (codeset == "UTF-8" || codeset == "ANSI_X3.4-1968") return cp437_to_utf8(text);
  return cp437_to_charset(text, codeset);
}

bool write_file(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wbx");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return (std::fclose(f) == 0) && ok;
}

// The last line the emulator logged, for a failure's reason.
std::string last_log_line(const std::string& log) {
  std::string text;
  if (!read_all(log, text)) return {};
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  std::size_t nl = text.find_last_of('\n');
  return nl == std::string::npos ? text : text.substr(nl + 1);
}

// Removes the private directory and what the run left in it.
struct PrivateDir {
  std::string path;
  ~PrivateDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// The emulator's program: along PATH, or, with no PATH at all (a run from "env -i"), in the
// system's own directories, as the C library's exec does.
std::optional<std::string> find_emulator(const std::string& word) {
  if (std::optional<std::string> found = find_program(word)) return found;
  const char* path = std::getenv("PATH");
  if ((path && *path) || word.find('/') != std::string::npos ||
      word.find('\\') != std::string::npos)
    return std::nullopt;
  for (const char* dir : {"/usr/local/bin/", "/usr/bin/", "/bin/"})
    if (::access((dir + word).c_str(), X_OK) == 0) return dir + word;
  return std::nullopt;
}

SpawnResult refused(SpawnResult::Status status, const std::string& program, std::string detail) {
  SpawnResult r;
  r.status = status;
  r.program = program;
  r.detail = std::move(detail);
  return r;
}

}  // namespace

void set_dos_emulator_setting(std::string command) { emulator_setting() = std::move(command); }

std::string dos_emulator_command() {
  if (const char* env = std::getenv("ORVDOSEMU"); env && !trim(env).empty())
    return std::string(trim(env));
  if (!trim(emulator_setting()).empty()) return std::string(trim(emulator_setting()));
  return "dosbox";
}

bool dos_emulator_none(std::string_view command) { return iequal(trim(command), "none"); }

DosRun plan_dos_run(const std::string& program, const std::vector<std::string>& argv,
                    const SpawnOptions& options) {
  DosRun run;
  for (int d = 0; d < 26; ++d)
    if (drive_mapped(d))
      if (std::optional<std::string> root = drive_root(d))
        run.mounts.push_back({static_cast<char>('A' + d), *root});
  run.private_letter = free_letter(run);
  if (!run.private_letter) {
    run.error = "no drive letter is left for the emulator's own files";
    return run;
  }
  auto fail = [](std::string why) {
    DosRun failed;
    failed.error = std::move(why);
    return failed;
  };

  std::string work;
  if (options.workdir) {
    std::optional<std::string> w = resolve(*options.workdir);
    if (!w || !is_dir(*w))
      return fail("working directory " + full_path(*options.workdir) + " not found");
    work = *w;
  } else if (std::optional<std::string> w = resolve(""); w && is_dir(*w)) {
    work = *w;
  } else {
    work = std::filesystem::path(program).parent_path().string();
  }
  std::optional<std::string> where = dos_dir(run, work);
  if (!where) return fail("the working directory " + work + " cannot be given a DOS drive");
  run.drive_and_dir = *where;

  std::optional<std::string> prog = dos_file(run, program);
  if (!prog) return fail(program + " has no DOS name (8.3) the emulator could run");
  std::string tail;
  std::vector<std::string> words(argv.begin() + (argv.empty() ? 0 : 1), argv.end());
  words.insert(words.end(), options.params.begin(), options.params.end());
  for (std::string word : words) {
    if (linux_path_word(word)) {
      std::optional<std::string> dos_form = dos_file(run, word);
      if (!dos_form) return fail("the file " + word + " has no DOS name (8.3)");
      word = *dos_form;
    }
    if (std::string why = word_problem(word); !why.empty())
      return fail("the argument " + word + " " + why + " for a DOS program");
    tail += " " + word;
  }
  if (tail.size() > kMaxTail)
    return fail("the command line is longer than DOS takes (126 characters after the program)");
  for (const DosRun::Mount& m : run.mounts)
    if (!mountable(m.linux_dir))
      return fail(m.linux_dir +
                  ": a directory whose name holds a quote or a control character cannot be "
                  "mounted");
  run.command_line = *prog + tail;
  return run;
}

std::string dos_batch_text(const DosRun& run, const DosBatch& how) {
  const std::string priv = std::string(1, run.private_letter) + ":\\";
  const std::string& dir = run.drive_and_dir;
  const std::string program = run.command_line.substr(0, run.command_line.find(' '));
  std::vector<std::string> lines = {"@echo off", dir.substr(0, 2), "cd " + dir.substr(2),
                                    "if not exist " + doubled_percent(program) + " goto missing"};
  std::string command = doubled_percent(run.command_line);
  // A batch file returns to this one only when called.
  if (iequal(split_path(program).ext, ".BAT")) command = "call " + command;
  if (how.discard_output)
    command += " > NUL";
  else if (how.capture)
    command += " > " + priv + "OUTPUT.TXT";
  lines.push_back(command);
  // "if errorlevel n" holds for n and above: the first that holds from the top is the level.
  for (int n = 255; n >= 1; --n)
    lines.push_back("if errorlevel " + std::to_string(n) + " goto l" + std::to_string(n));
  lines.push_back("echo 0 >" + priv + "LEVEL.TXT");
  lines.push_back("goto end");
  for (int n = 255; n >= 1; --n) {
    lines.push_back(":l" + std::to_string(n));
    lines.push_back("echo " + std::to_string(n) + " >" + priv + "LEVEL.TXT");
    lines.push_back("goto end");
  }
  lines.push_back(":missing");
  lines.push_back("echo missing >" + priv + "LEVEL.TXT");
  lines.push_back(":end");
  if (how.pause) lines.push_back("pause");
  lines.push_back("exit");
  return crlf(lines);
}

SpawnResult run_dos_program(const std::string& program, const std::vector<std::string>& argv,
                            const SpawnOptions& options) {
  using Status = SpawnResult::Status;
  const std::string name = name_of(program);
  const std::string command = dos_emulator_command();
  if (dos_emulator_none(command))
    return refused(Status::NeedsEmulator, program,
                   name +
                       " is a DOS program, which runs only through a DOS emulator, and the "
                       "DOS emulator is set to none (File Paths, DOS Emulator, or ORVDOSEMU)");
  std::vector<std::string> emulator = split_words(command);
  std::optional<std::string> found = find_emulator(emulator[0]);
  if (!found || ::access(found->c_str(), X_OK) != 0 || is_dos_program(*found))
    return refused(Status::NeedsEmulator, program,
                   name + " is a DOS program and needs the DOS emulator " + emulator[0] +
                       ", which could not be found: install it, or set DOS Emulator in "
                       "File Paths (or ORVDOSEMU)");
  if (!options.headless) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland))
      return refused(Status::NeedsEmulator, program,
                     name +
                         " is a DOS program that needs a display for the DOS emulator: "
                         "DISPLAY is not set");
  }
  DosRun run = plan_dos_run(program, argv, options);
  if (!run.error.empty()) return refused(Status::Failed, program, run.error);

  PrivateDir priv;
  if (std::optional<std::string> d = make_temp_dir()) priv.path = *d;
  if (priv.path.empty() || !mountable(priv.path))
    return refused(Status::Failed, program,
                   "no directory for the emulator's own files in " + temp_dir());
  const bool discard = options.null_stdout;
  // Without a window the program's output has nowhere to show: it is captured inside DOS
  // and printed once the emulator has ended.
  const bool capture = options.headless && !discard;
  // A window closes when the program ends: with ORVPAUSE its last screen waits for a key.
  const bool pause_in_window = !options.headless && std::getenv("ORVPAUSE") != nullptr;
  const std::string conf = priv.path + "/dosbox.conf";
  const std::string log = priv.path + "/emulator.log";
  const std::string level = priv.path + "/LEVEL.TXT";
  const std::string output = priv.path + "/OUTPUT.TXT";
  if (!write_file(conf, config_text(run, priv.path)) ||
      !write_file(priv.path + "/RUN.BAT", dos_batch_text(run, {discard, capture, pause_in_window})))
    return refused(Status::Failed, program,
                   "the emulator's own files cannot be written in " + priv.path);

  SpawnOptions eo;
  eo.workdir = priv.path;
  eo.output_file = log;
  eo.env = {"SDL_AUDIODRIVER=dummy"};
  if (options.headless) eo.env.push_back("SDL_VIDEODRIVER=dummy");
  eo.before = options.before;
  eo.after = [&] {
    std::string captured;
    if (capture && read_all(output, captured) && !captured.empty()) {
      const std::string text = for_output(captured);
      std::fwrite(text.data(), 1, text.size(), stdout);
      std::fflush(stdout);
    }
    if (options.after) options.after();
  };
  std::vector<std::string> eargv = emulator;
  eargv[0] = *found;
  eargv.insert(eargv.end(), {"-conf", conf});
  SpawnResult er = spawn(eargv, eo);
  SpawnResult r;
  r.program = program;
  if (er.status != Status::Ran) {
    r.status = er.status == Status::NoMemory ? Status::NoMemory : Status::Failed;
    r.detail = "the DOS emulator could not be started: " + er.detail;
    return r;
  }
  std::string text;
  if (!read_all(level, text)) {
    r.status = Status::Failed;
    r.detail = "the DOS emulator ended (status " + std::to_string(er.exit_code) + ") before " +
               name + " did";
    if (std::string last = last_log_line(log); !last.empty()) r.detail += ": " + last;
    return r;
  }
  if (text.starts_with("missing")) {
    r.status = Status::NotFound;
    r.detail = run.command_line.substr(0, run.command_line.find(' ')) + ": not found inside DOS";
    return r;
  }
  r.status = Status::Ran;
  r.exit_code = std::atoi(text.c_str());
  return r;
}

}  // namespace dos
