#include "gfx/window_presenter.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kesto {
namespace {

// A program has one or two windows of its own showing: a list is enough.
std::vector<std::pair<const QObject*, WindowPresenter*>>& Presenters() {
  static std::vector<std::pair<const QObject*, WindowPresenter*>> presenters;
  return presenters;
}

}  // namespace

void WindowPresenter::PresentFor(const QObject* window) { Presenters().emplace_back(window, this); }

WindowPresenter::~WindowPresenter() {
  auto& presenters = Presenters();
  presenters.erase(
      std::remove_if(presenters.begin(), presenters.end(), [this](const auto& entry) { return entry.second == this; }),
      presenters.end());
}

WindowPresenter* WindowPresenter::Of(const QObject* window) {
  for (const auto& [owner, presenter] : Presenters())
    if (owner == window) return presenter;
  return nullptr;
}

}  // namespace kesto
