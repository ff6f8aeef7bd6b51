// The command report on the screen: each item in the progress window of the area actions,
// its remarks written below the area, a failure in an error box before the window closes.
#pragma once
#include "kit/window.h"
#include "main/command_report.h"

namespace orv {

class ScreenReport : public CommandReport {
 public:
  void begin(std::string_view title, const std::string& name, const std::string& dir) override;
  void note(std::string_view text) override;

 protected:
  void show_end(const ItemResult& result) override;

 private:
  kit::Window window_;
};

}  // namespace orv
