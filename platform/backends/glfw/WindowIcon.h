// The window's own icon, which task bars and window switchers show: the PNG files the build draws
// into the data folder (Resources/Icons/lumora-SIZE.png), handed to the window manager at every size.
#pragma once

struct GLFWwindow;

namespace Platform {
class Resources;
class Log;
}  // namespace Platform

namespace Platform::Desktop {

// A size that is missing or cannot be decoded is left out; with none at all, one log line says so.
void SetWindowIcon(GLFWwindow* window, Resources& resources, Log& log);

}  // namespace Platform::Desktop
