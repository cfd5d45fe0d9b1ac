<html>

<head>
<meta http-equiv="Content-Type" content="text/html; charset=windows-1252">
<title>Customer</title>
</head>

<body>


<BR>
<BR><BR>
<BR>

<STRONG><CENTER>
<FONT face=Arial> 
<font size="5" color=#0000ff>Customer</FONT>
</STRONG></CENTER>
<BR>
<BR>

 
<%
Function IIf(psdStr, trueStr, falseStr)
  If psdStr Then
    IIf = trueStr
  Else 
    IIf = falseStr
  End If
End Function
%>
<%
Function StringReplace(strText, strOld, strNew)  
    Dim strWorkText, X, iLenOld
    strWorkText = "" & strText
    iLenOld = Len(strOld)
    X = InStr(1, strWorkText, strOld, vbTextCompare)
    If X = 0 Or iLenOld = 0 Then
        StringReplace = strWorkText
    Else
        Do While X > 0
            strWorkText = Mid(strWorkText, 1, X - 1) & strNew & Mid(strWorkText, X + iLenOld, Len(strWorkText) - (X + iLenOld) + 1)
            X = X + Len(strNew)
            X = InStr(X, strWorkText, strOld, vbTextCompare)
        Loop
        StringReplace = strWorkText
    End If
End Function
Function Pad(strText)
    Pad = StringReplace(strText, "'", "''")
End Function
%>
<%
Function ToID(strValue)
    ToID = 0
    If IsNumeric(strValue) Then
        If Abs(CDbl(strValue)) < 2147483648 Then ToID = CLng(strValue)
    End If
End Function
Function SqlNumber(strValue)
    If IsNumeric(strValue) Then
        SqlNumber = Replace(CStr(CDbl(strValue)), ",", ".")
    Else
        SqlNumber = "Null"
    End If
End Function
%>
<%   'beginning of code
Dim strSQL 
APPL_PHYSICAL_PATH = Lcase(Request.ServerVariables("APPL_PHYSICAL_PATH"))
Dim gDb    
Set gDb = Server.CreateObject("ADODB.Connection")
gDb.Open "DBQ=" & APPL_PHYSICAL_PATH & "\..\db\Shop.mdb;Driver={Microsoft Access Driver (*.mdb)}"
 
Dim RS
Set RS = Server.CreateObject("ADODB.Recordset")
 
Dim OpMode
Dim mlngCustomerID
OpMode = Request.QueryString("mlng")
mlngCustomerID = ToID(Trim(Request.QueryString("mlngCustomerID")))
If OpMode = "d" Then
    strSQL = "DELETE * FROM Customer WHERE CustomerID = " & mlngCustomerID 
    'Response.write(strSQL)%><BR><BR><%
    gDb.Execute(strSQL)  
    Response.write("<CENTER><B>")
    Response.write("CustomerID:  " & mlngCustomerID & " Deleted Successfully")%><BR><BR><%
    Response.write("</B></CENTER>")
    Response.write("<BR><BR><BR>")
    %><form action="Customer.asp" method="post" id=form1 name=form1>
    <P align=center>
    <INPUT type="submit" value="Continue" id=submit1 name=Continue style="WIDTH: 82px; HEIGHT: 24px" size=35>
    </P></form <%

    gDb.Close
    Set gDb = Nothing
Else

Dim txtCustomerName
Dim txtRegionID
Dim txtActive
Dim txtUserPassword
Dim txtOrder_Date
Dim txtCredit

txtCustomerName = Trim(Request.Form("txtCustomerName"))
txtRegionID = Trim(Request.Form("txtRegionID"))
txtActive = Trim(Request.Form("txtActive"))
txtUserPassword = Trim(Request.Form("txtUserPassword"))
txtOrder_Date = Trim(Request.Form("txtOrder Date"))
txtCredit = Trim(Request.Form("txtCredit"))

IF txtCustomerName = "" Then
   %><CENTER><B><FONT color=red>Error:</FONT><FONT color=black> No CustomerName was entered.  Hit the back button and try again</FONT></B><BR><%
'ElseIF txtRegionID = "" Then
'    <CENTER><B><FONT color=red>Error:</FONT><FONT color=black> No RegionID was entered.  Hit the back button and try again</FONT></B><BR> 
'ElseIF txtActive = "" Then
'    <CENTER><B><FONT color=red>Error:</FONT><FONT color=black> No Active was entered.  Hit the back button and try again</FONT></B><BR> 
'ElseIF txtUserPassword = "" Then
'    <CENTER><B><FONT color=red>Error:</FONT><FONT color=black> No UserPassword was entered.  Hit the back button and try again</FONT></B><BR> 
'ElseIF txtOrder_Date = "" Then
'    <CENTER><B><FONT color=red>Error:</FONT><FONT color=black> No Order Date was entered.  Hit the back button and try again</FONT></B><BR> 
'ElseIF txtCredit = "" Then
'    <CENTER><B><FONT color=red>Error:</FONT><FONT color=black> No Credit was entered.  Hit the back button and try again</FONT></B><BR> 
Else
    strCustomerName = IIf(Trim(txtCustomerName) = "", "Null", "'" & Pad(Trim(txtCustomerName)) & "'") 
    strRegionID = IIf(Trim(txtRegionID) = "", "Null", SqlNumber(Trim(txtRegionID))) 
    strActive = IIf(Trim(txtActive) = "", "Null", SqlNumber(Trim(txtActive))) 
    strUserPassword = IIf(Trim(txtUserPassword) = "", "Null", "'" & Pad(Trim(txtUserPassword)) & "'") 
    strOrder_Date = IIf(Trim(txtOrder_Date) = "", "Null", "'" & Pad(Trim(txtOrder_Date)) & "'") 
    strCredit = IIf(Trim(txtCredit) = "", "Null", SqlNumber(Trim(txtCredit))) 
    strDateTimeCreated = "'" & Now() & "'" 
    strDateTimeLastUpdated = "'" & Now() & "'" 
    If OpMode = "a" Then
    	strSQL = "SELECT * FROM Customer "
    	strSQL = strSQL & "WHERE CustomerName = " & strCustomerName
        Set RS = gDb.Execute(strSQL)
        If RS.EOF Then   

            strSQL = "INSERT INTO Customer (CustomerName, RegionID, Active, UserPassword, "
            strSQL = strSQL & "[Order Date], Credit, DateTimeCreated) "
            strSQL = strSQL & "VALUES ("
            strSQL = strSQL & strCustomerName & ", " & " "
            strSQL = strSQL & strRegionID & ", " & " "
            strSQL = strSQL & strActive & ", " & " "
            strSQL = strSQL & strUserPassword & ", " & " "
            strSQL = strSQL & strOrder_Date & ", " & " "
            strSQL = strSQL & strCredit & ", " & " "
            strSQL = strSQL & strDateTimeCreated & ")" & " "
           'Response.write(strSQL)%><BR><BR><%
            gDb.Execute(strSQL)  
            Response.write("<CENTER><B>")
            Response.write("CustomerName:  " & Server.HTMLEncode(strCustomerName) & " Added Successfully")%><BR><BR><%
            Response.write("</B></CENTER>")
            Response.write("<BR><BR><BR>")
            %><form action="Customer.asp" method="post" id=form1 name=form1>
            <P align=center>
            <INPUT type="submit" value="Continue" id=submit1 name=Continue style="WIDTH: 82px; HEIGHT: 24px" size=35>
</P></form <%

        Else
            Response.write("<CENTER><B>")
            Response.write("CustomerName:  " & Server.HTMLEncode(strCustomerName) & " Already on File")%><BR><BR><%
            Response.write("</B></CENTER>")
            Response.write("<BR><BR><BR>")
            %><P align=center>
            <INPUT TYPE="button" VALUE="Back" onClick="history.go(-1)">
            </P><%
        End If

    ElseIf OpMode = "e" Then
        strSQL = "UPDATE Customer SET "
        strSQL = strSQL & "CustomerName = " & strCustomerName & ", " & " "
        strSQL = strSQL & "RegionID = " & strRegionID & ", " & " "
        strSQL = strSQL & "Active = " & strActive & ", " & " "
        strSQL = strSQL & "UserPassword = " & IIf(txtUserPassword = "", "UserPassword", strUserPassword) & ", " & " "
        strSQL = strSQL & "[Order Date] = " & strOrder_Date & ", " & " "
        strSQL = strSQL & "Credit = " & strCredit & ", " & " "
        strSQL = strSQL & "DateTimeLastUpdated = " & strDateTimeLastUpdated & " "
        strSQL = strSQL & "WHERE CustomerID = " & mlngCustomerID & " "
            gDb.Execute(strSQL)  

            Response.write("<CENTER><B>")
            Response.write("CustomerName:  " & Server.HTMLEncode(strCustomerName) & " Updated Successfully")%><BR><BR><%
            Response.write("</B></CENTER>")
            Response.write("<BR><BR><BR>")
            %><form action="Customer.asp" method="post" id=form1 name=form1>
            <P align=center>
            <INPUT type="submit" value="Continue" id=submit1 name=Continue style="WIDTH: 82px; HEIGHT: 24px" size=35><%
    End If
End If
gDb.Close
Set gDb = Nothing
End If
%> 

</body>
</html>

