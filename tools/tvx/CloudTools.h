// The cloud link by hand: a stand-in panel on the relay, the relay's connection test, and a
// login to the cloud service.
#pragma once

int RunMqttPanel(int argc, char** argv);
int RunMqttTest(int argc, char** argv);
int RunCloudLogin(int argc, char** argv);
