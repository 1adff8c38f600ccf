#pragma once
// What the intro's three panels share: the social login of the two login buttons and the end of the
// intro.
//
// The social login shows the overlay's input blocker while the social network answers, then hides it.
// On success it logs "--- facebook connect success", records the first connection and ends the intro; on
// failure it logs "--- facebook connect fail" and opens the alert, and the intro stays.
//
// The end of the intro unloads "Intro" and opens the map, once per intro scene: a later call while the
// scene is on its way out (a second tap on a panel that is still up) does nothing.

namespace kvx {

class BaseView;

void StartSocialLogin(BaseView& from);
void EndIntro(BaseView& from);

}  // namespace kvx
