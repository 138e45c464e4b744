// The cloud link by hand: a stand-in panel on the relay, the relay's connection test, and a
// login to the cloud service, and an upload of a project to it.
#pragma once

int RunMqttPanel(int argc, char** argv);
int RunMqttTest(int argc, char** argv);
int RunCloudLogin(int argc, char** argv);
int RunCloudUpload(int argc, char** argv);
